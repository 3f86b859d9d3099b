#pragma once

#include "shared/providers/provider_scope.h"

#include <QHash>

#include <functional>
#include <memory>

namespace korvane {

// The live members of one family in one scope, held weakly: a member lives while
// someone watches it and is made afresh for the next watcher after that.
template<typename Key, typename T>
class FamilyMembers
{
public:
    std::shared_ptr<T> find(const Key& key)
    {
        const auto found = m_members.constFind(key);
        return found == m_members.cend() ? nullptr : found->lock();
    }

    void insert(const Key& key, const std::shared_ptr<T>& member)
    {
        prune();
        m_members.insert(key, member);
    }

    int liveCount() const
    {
        int count = 0;
        for (const auto& member : m_members)
            count += member.expired() ? 0 : 1;
        return count;
    }

private:
    void prune()
    {
        m_members.removeIf([](const auto& entry) { return entry.value().expired(); });
    }

    QHash<Key, std::weak_ptr<T>> m_members;
};

// A provider keyed by an argument: equal keys share one member while it is watched.
template<typename Key, typename T>
class FamilyProvider
{
public:
    using Create = std::function<std::shared_ptr<T>(ProviderScope&, const Key&)>;

    FamilyProvider(const char* name, Create create)
        : m_create(std::move(create))
        , m_members{name, [](ProviderScope&) { return std::make_shared<FamilyMembers<Key, T>>(); }}
    {
    }

    std::shared_ptr<T> watch(ProviderScope& scope, const Key& key) const
    {
        const auto members = scope.read(m_members);
        if (auto live = members->find(key))
            return live;
        auto made = m_create(scope, key);
        members->insert(key, made);
        return made;
    }

    int liveCount(ProviderScope& scope) const { return scope.read(m_members)->liveCount(); }

private:
    Create m_create;
    Provider<std::shared_ptr<FamilyMembers<Key, T>>> m_members;
};

} // namespace korvane

namespace korvane {

// One shared value per scope that lives only while someone watches it.
template<typename T>
class SharedProvider
{
public:
    SharedProvider(const char* name, std::function<std::shared_ptr<T>(ProviderScope&)> create)
        : m_family(name, [create = std::move(create)](ProviderScope& scope, const int&) { return create(scope); })
    {
    }

    std::shared_ptr<T> watch(ProviderScope& scope) const { return m_family.watch(scope, 0); }

private:
    FamilyProvider<int, T> m_family;
};

} // namespace korvane
