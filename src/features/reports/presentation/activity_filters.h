#pragma once

class QWidget;

namespace korvane {

class ModalRoute;
class ProviderScope;

// The pickers of the activity feed's filter. The project and member sheets apply a
// choice at once and close; the type dialog applies its ticks on "OK".
ModalRoute* showActivityProjectFilter(QWidget* context, ProviderScope& scope);
ModalRoute* showActivityMemberFilter(QWidget* context, ProviderScope& scope);
ModalRoute* showActivityTypeFilter(QWidget* context, ProviderScope& scope);

} // namespace korvane
