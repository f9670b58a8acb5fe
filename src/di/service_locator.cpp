#include "di/service_locator.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include <cstdlib>

namespace brevalo {

void ServiceLocator::reset()
{
    // Drop the registry's references first so that each singleton dies when its slot is cleared below.
    for (auto& [key, found] : entries_)
        found.instance.reset();
    while (!constructed_.empty())
        constructed_.pop_back();
    entries_.clear();
}

ServiceLocator::Entry& ServiceLocator::entry(std::type_index type, const std::string& name,
                                             const std::string& readableName)
{
    auto found = entries_.find({type, name});
    if (found == entries_.end())
        throw LocatorError(describe(readableName, name) + " is not registered in the locator");
    return found->second;
}

std::shared_ptr<void> ServiceLocator::instantiate(Entry& entry, const std::string& readableName)
{
    if (entry.kind == Kind::Factory)
        return entry.make();
    if (entry.instance)
        return entry.instance;
    if (entry.building)
        throw LocatorError(readableName + " depends on itself while being built");
    entry.building = true;
    try {
        entry.instance = entry.make();
    } catch (...) {
        entry.building = false;
        throw;
    }
    entry.building = false;
    constructed_.push_back(entry.instance);
    return entry.instance;
}

std::string ServiceLocator::describe(const std::string& type, const std::string& name)
{
    return name.empty() ? type : type + " named \"" + name + "\"";
}

std::string ServiceLocator::demangle(const char* mangled)
{
#if defined(__GNUG__)
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status != 0 || readable == nullptr)
        return mangled;
    std::string result(readable);
    std::free(readable); // NOLINT(cppcoreguidelines-no-malloc): __cxa_demangle allocates with malloc
    return result;
#else
    return mangled; // MSVC's type names are readable already
#endif
}

} // namespace brevalo
