#include "database/daos/shared_task_texts.h"

namespace korvane {

const std::optional<QString> SharedTaskTexts::kNone;

const std::optional<QString>* SharedTaskTexts::share(const std::optional<QString>& text)
{
    if (!text)
        return none();
    return &*m_texts.insert(text).first;
}

} // namespace korvane
