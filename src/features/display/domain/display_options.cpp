/*
 * Turns a list's display options into JSON text and back, and builds the settings key they are
 * stored under. Reading has two grades of tolerance: an unknown choice falls back to its own
 * default, while unparsable text or a wrongly typed showCompleted or labelFilter discards the
 * whole record. normalizeLabelFilter() maps a saved label filter to the existing label it stands
 * for.
 */
#include "features/display/domain/display_options.h"

#include "shared/util/ordered_json_object.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace korvane {

namespace {

// A missing key, a non-string and an unknown name all give the fallback, so one unreadable choice
// does not cost the others.
template<typename Choice>
Choice choiceOr(const QJsonObject& object, const char* key, Choice fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return fallback;
    return displayChoiceFromName<Choice>(value.toString()).value_or(fallback);
}

} // namespace

bool DisplayOptions::hasActiveFilters() const
{
    // A label filter of spaces alone is not active, in line with DisplayFilterTest, which trims it
    // to empty.
    return dueFilter != DisplayDueFilter::All || priorityFilter != DisplayPriorityFilter::All
        || (labelFilter && !labelFilter->trimmed().isEmpty());
}

// showCompleted plays no part: a manual list stays plain whether or not completed tasks are shown.
bool DisplayOptions::isPlainManualList() const
{
    return layout == DisplayLayout::List && groupBy == DisplayGroupBy::None && sortBy == DisplaySortBy::Manual
        && !hasActiveFilters();
}

QString DisplayOptions::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("layout"), displayChoiceName(layout));
    json.insert(QStringLiteral("showCompleted"), showCompleted);
    json.insert(QStringLiteral("groupBy"), displayChoiceName(groupBy));
    json.insert(QStringLiteral("sortBy"), displayChoiceName(sortBy));
    json.insert(QStringLiteral("dueFilter"), displayChoiceName(dueFilter));
    json.insert(QStringLiteral("priorityFilter"), displayChoiceName(priorityFilter));
    // No filter is written as an explicit null, which fromJson() reads the same way as a missing
    // key.
    json.insert(QStringLiteral("labelFilter"), labelFilter ? QJsonValue(*labelFilter) : QJsonValue(QJsonValue::Null));
    return json.toJson();
}

DisplayOptions DisplayOptions::fromJson(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Empty or broken text parses to a null document, so it ends here with the defaults too.
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    const QJsonValue shown = object.value(QLatin1String("showCompleted"));
    const QJsonValue label = object.value(QLatin1String("labelFilter"));
    // Missing and null are accepted, but a number or a string such as "true" is not.
    const bool shownReadable = shown.isUndefined() || shown.isNull() || shown.isBool();
    const bool labelReadable = label.isUndefined() || label.isNull() || label.isString();
    if (!shownReadable || !labelReadable)
        return {};

    const DisplayOptions defaults;
    DisplayOptions options;
    options.layout = choiceOr(object, "layout", defaults.layout);
    // A record without this field means false; the person's preference applies only when no record
    // is stored at all.
    options.showCompleted = shown.toBool(false);
    options.groupBy = choiceOr(object, "groupBy", defaults.groupBy);
    options.sortBy = choiceOr(object, "sortBy", defaults.sortBy);
    options.dueFilter = choiceOr(object, "dueFilter", defaults.dueFilter);
    options.priorityFilter = choiceOr(object, "priorityFilter", defaults.priorityFilter);
    if (label.isString())
        options.labelFilter = label.toString();
    return options;
}

// Saving and watching both build their key here, so scope "inbox" gives "display_options:inbox" on
// both sides. Changing the prefix would leave existing records unread.
QString displayKeyFor(const QString& scope)
{
    return QStringLiteral("display_options:") + scope;
}

QString normalizeLabelFilter(const std::optional<QString>& labelFilter, const QStringList& labelNames)
{
    const QString wanted = labelFilter ? labelFilter->trimmed() : QString();
    if (wanted.isEmpty())
        return DisplayOptions::kAnyLabel;
    // The marker is not a label name, so it is returned before the names are searched.
    if (wanted == DisplayOptions::kNoLabel)
        return wanted;
    // A label spelled exactly as stored wins: "дом" and "Дом" can both exist.
    if (labelFilter && labelNames.contains(*labelFilter))
        return *labelFilter;
    // Otherwise the list matches label names case-blind; the panel shows the label it matches.
    const QString lower = wanted.toLower();
    // The first match in list order wins: "ДОМ" against "Дом", "дом" gives "Дом", in its stored
    // spelling.
    for (const QString& name : labelNames) {
        if (name.trimmed().toLower() == lower)
            return name;
    }
    // A filter that matches no label in the list ends up as any label.
    return DisplayOptions::kAnyLabel;
}

} // namespace korvane
