/*
 * Guesses grammatical gender from a Russian display name and picks the matching past-tense verb
 * form. guessActorGender lowercases and splits the name, tries the family-word endings on every
 * word after the first, and only then judges the first word as a first name. The word helpers
 * compare against lowercase text, so they rely on that lowercasing. The result goes to
 * verbForActor, which writes both endings when the gender is Unknown.
 */
#include "features/reports/domain/actor_gender.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace korvane {

namespace {

bool isCyrillicWord(const QString& word)
{
    // "ё" is listed separately because it lies outside the а-я range. The hyphen admits double
    // names; a dot does not match, so an initial such as "и." fails.
    static const QRegularExpression cyrillic(QStringLiteral("^[а-яё-]+$"));
    return cyrillic.match(word).hasMatch();
}

bool endsWithAny(const QString& word, std::initializer_list<const char*> endings)
{
    for (const char* ending : endings) {
        if (word.endsWith(QString::fromUtf8(ending)))
            return true;
    }
    return false;
}

// Patronymics and the common surname families mark gender unambiguously.
ActorGender genderOfFamilyWord(const QString& word)
{
    if (endsWithAny(word, {"овна", "евна", "ична", "инична"}))
        return ActorGender::Female;
    if (endsWithAny(word, {"ович", "евич", "ьич", "ильич"}))
        return ActorGender::Male;
    if (endsWithAny(word, {"ова", "ева", "ёва", "ина", "ына", "ская", "цкая"}))
        return ActorGender::Female;
    if (endsWithAny(word, {"ов", "ев", "ёв", "ин", "ын", "ский", "цкий"}))
        return ActorGender::Male;
    return ActorGender::Unknown;
}

ActorGender genderOfFirstName(const QString& word)
{
    static const QSet<QString> maleInA{
        QStringLiteral("никита"), QStringLiteral("илья"),   QStringLiteral("кузьма"), QStringLiteral("фома"),
        QStringLiteral("лука"),   QStringLiteral("савва"),  QStringLiteral("миша"),   QStringLiteral("дима"),
        QStringLiteral("ваня"),   QStringLiteral("петя"),   QStringLiteral("вова"),   QStringLiteral("коля"),
        QStringLiteral("толя"),   QStringLiteral("федя"),   QStringLiteral("гоша"),   QStringLiteral("паша"),
        QStringLiteral("лёша"),   QStringLiteral("леша"),   QStringLiteral("серёжа"), QStringLiteral("сережа"),
        QStringLiteral("юра"),    QStringLiteral("боря"),   QStringLiteral("гена"),   QStringLiteral("витя"),
        QStringLiteral("костя"),  QStringLiteral("стёпа"),  QStringLiteral("степа"),  QStringLiteral("лёва"),
        QStringLiteral("лева"),   QStringLiteral("гриша"),  QStringLiteral("рома"),   QStringLiteral("тёма"),
        QStringLiteral("тема"),   QStringLiteral("вася"),   QStringLiteral("миля"),   QStringLiteral("олежа"),
    };
    static const QSet<QString> either{
        QStringLiteral("саша"), QStringLiteral("женя"), QStringLiteral("валя"), QStringLiteral("шура"),
        QStringLiteral("слава"), QStringLiteral("сева"), QStringLiteral("лёня"), QStringLiteral("леня"),
    };
    // Both lists must be checked before the endings: "саша" and "никита" end in "а" and would
    // otherwise come out Female.
    if (either.contains(word))
        return ActorGender::Unknown;
    if (maleInA.contains(word))
        return ActorGender::Male;
    if (word.endsWith(QChar(u'а')) || word.endsWith(QChar(u'я')))
        return ActorGender::Female;
    if (word.endsWith(QChar(u'ь')))
        return ActorGender::Unknown; // Игорь, Любовь
    // Any other ending counts as Male, "иван" for example.
    return ActorGender::Male;
}

} // namespace

ActorGender guessActorGender(const QString& displayName)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = displayName.trimmed().toLower().split(spaces, Qt::SkipEmptyParts);
    // A first word that is not Cyrillic settles the matter as Unknown, even if a Cyrillic surname
    // follows.
    if (words.isEmpty() || !isCyrillicWord(words.first()))
        return ActorGender::Unknown;
    // The first word with a telling ending wins. In "Анна Шевчук" the surname matches no ending,
    // so the loop finishes and "анна" gives Female by its "а".
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (!isCyrillicWord(words[i]))
            continue;
        if (const ActorGender gender = genderOfFamilyWord(words[i]); gender != ActorGender::Unknown)
            return gender;
    }
    return genderOfFirstName(words.first());
}

QString verbForActor(const QString& masculine, ActorGender gender)
{
    // The feminine form changes the stem vowel, so appending "а" would give "перенёса" instead of
    // "перенесла".
    const bool irregular = masculine == QStringLiteral("перенёс");
    switch (gender) {
    case ActorGender::Male: return masculine;
    case ActorGender::Female: return irregular ? QStringLiteral("перенесла") : masculine + QStringLiteral("а");
    case ActorGender::Unknown: break;
    }
    return irregular ? QStringLiteral("перенёс(ла)") : masculine + QStringLiteral("(а)");
}

} // namespace korvane
