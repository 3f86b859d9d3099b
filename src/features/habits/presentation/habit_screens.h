#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace korvane {

class ProviderScope;

using HabitNavigate = std::function<void(const QString& location)>;

// The screens of "/habits", "/habits/new?type=…", "/habits/:id" and "/habits/:id/edit",
// each navigating through `navigate` (the router's replacing go).
QWidget* createHabitsScreen(ProviderScope& scope, const HabitNavigate& navigate);
QWidget* createHabitFormScreen(ProviderScope& scope, const QUrl& location, const HabitNavigate& navigate);
QWidget* createHabitDetailScreen(ProviderScope& scope, const QString& habitId, const HabitNavigate& navigate);
QWidget* createHabitEditScreen(ProviderScope& scope, const QString& habitId, const HabitNavigate& navigate);

} // namespace korvane
