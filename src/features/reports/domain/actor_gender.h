#pragma once

#include <QString>

namespace korvane {

enum class ActorGender
{
    Unknown,
    Male,
    Female,
};

// The grammatical gender a Russian display name shows: a patronymic or a surname
// ending decides first, then a Cyrillic first name's ending (with the common male
// names ending in -а/-я and the names used for both). Anything else is Unknown.
ActorGender guessActorGender(const QString& displayName);

// The past-tense verb for an actor: "добавил" → "добавил" / "добавила" / "добавил(а)".
// `masculine` is the singular masculine form; "перенёс" is the one irregular verb used.
QString verbForActor(const QString& masculine, ActorGender gender);

} // namespace korvane
