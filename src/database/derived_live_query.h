#pragma once

#include "database/live_query.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace korvane {

// A live value computed from another one: it runs again right after its source
// emits, passes the source's failure on, and stays loading until the source has data.
template<typename Source, typename T>
class DerivedLiveQuery : public LiveQuery<T>
{
public:
    DerivedLiveQuery(std::shared_ptr<LiveQuery<Source>> source, std::function<T(const Source&)> derive)
        : LiveQuery<T>(source->tables(), [this] { return compute(); })
        , m_source(std::move(source))
        , m_derive(std::move(derive))
    {
        QObject::connect(m_source.get(), &LiveQueryBase::changed, this, [this] { this->run(); });
        if (!m_source->value().isLoading())
            this->invalidate();
    }

private:
    T compute() const
    {
        const AsyncValue<Source>& source = m_source->value();
        if (!source.hasData())
            throw std::runtime_error(source.errorMessage().toStdString());
        return m_derive(source.value());
    }

    std::shared_ptr<LiveQuery<Source>> m_source;
    std::function<T(const Source&)> m_derive;
};

template<typename Source, typename Derive>
auto deriveLiveQuery(std::shared_ptr<LiveQuery<Source>> source, Derive derive)
{
    using T = std::invoke_result_t<Derive, const Source&>;
    return std::shared_ptr<LiveQuery<T>>(std::make_shared<DerivedLiveQuery<Source, T>>(std::move(source), std::move(derive)));
}

} // namespace korvane
