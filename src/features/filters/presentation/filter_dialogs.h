#pragma once

#include <QString>

class QWidget;

namespace korvane {

class ModalRoute;
class ProviderScope;

// "Новый фильтр": a name for `query`. The route finishes with the new filter's id,
// or an invalid value when cancelled.
ModalRoute* showSaveFilterDialog(QWidget* context, ProviderScope& scope, const QString& query);

// "Переименовать фильтр": finishes with true when the new name was stored.
ModalRoute* showRenameFilterDialog(QWidget* context, ProviderScope& scope, const QString& currentName,
                                   const QString& filterId);

// "Запрос фильтра": finishes with the trimmed query, or an invalid value.
ModalRoute* showFilterQueryDialog(QWidget* context);

// "Новая метка": finds or creates the label; finishes with its id.
ModalRoute* showCreateLabelDialog(QWidget* context, ProviderScope& scope);

// What the query dialog says the language understands (only what it does).
QString filterLanguageHelp();

} // namespace korvane
