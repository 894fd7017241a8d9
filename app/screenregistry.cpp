/*
 * Keeps screen factories in a hash keyed by name; add replaces any earlier factory under the same
 * name.
 */
#include "screenregistry.h"

void ScreenRegistry::add(const QString &name, ScreenFactory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool ScreenRegistry::contains(const QString &name) const
{
    return m_factories.contains(name);
}

void ScreenRegistry::remove(const QString &name)
{
    m_factories.remove(name);
}

QWidget *ScreenRegistry::create(const QString &name, const ScreenRequest &request) const
{
    const auto factory = m_factories.constFind(name);
    // An entry that holds an empty function also gives null.
    return factory != m_factories.constEnd() && *factory ? (*factory)(request) : nullptr;
}
