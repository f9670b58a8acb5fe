#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace brevalo {

// Raised for every misuse of the locator: a look-up of something never registered, a second
// registration under the same key, or a lazy singleton that needs itself to be built.
class LocatorError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct Registration {
    // Distinguishes several registrations of one type ("HttpUnauthenticated", "HttpUpload").
    std::string name;
    // Empty: registered in every environment; otherwise only where the locator's environment is listed.
    std::set<std::string> environments;
};

// Typed service locator: eager singletons, lazy singletons and factories, keyed by type and an
// optional name. Every object handed out is a shared_ptr; singletons stay owned by the locator until
// reset(), which destroys them in the reverse order of their construction.
class ServiceLocator {
public:
    explicit ServiceLocator(std::string environment = {}) : environment_(std::move(environment)) {}
    ~ServiceLocator() { reset(); }

    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    const std::string& environment() const { return environment_; }
    void setEnvironment(std::string environment) { environment_ = std::move(environment); }

    template <class T> void registerSingleton(std::function<std::shared_ptr<T>()> make, Registration options = {})
    {
        if (!add<T>(Kind::Eager, std::move(make), options))
            return;
        instantiate(entry(typeid(T), options.name, typeName<T>()), typeName<T>());
    }

    template <class T> void registerLazySingleton(std::function<std::shared_ptr<T>()> make, Registration options = {})
    {
        add<T>(Kind::Lazy, std::move(make), options);
    }

    template <class T> void registerFactory(std::function<std::shared_ptr<T>()> make, Registration options = {})
    {
        add<T>(Kind::Factory, std::move(make), options);
    }

    template <class T> std::shared_ptr<T> get(const std::string& name = {})
    {
        Entry& found = entry(typeid(T), name, typeName<T>());
        return std::static_pointer_cast<T>(instantiate(found, typeName<T>()));
    }

    template <class T> bool isRegistered(const std::string& name = {}) const
    {
        return entries_.count({std::type_index(typeid(T)), name}) != 0;
    }

    // Destroys every singleton, newest first, and forgets all registrations.
    void reset();

    // A readable name of T for error messages ("brevalo::AppConfig").
    template <class T> static std::string typeName() { return demangle(typeid(T).name()); }

private:
    enum class Kind { Eager, Lazy, Factory };

    struct Entry {
        Kind kind;
        std::function<std::shared_ptr<void>()> make;
        std::shared_ptr<void> instance;
        bool building = false;
    };

    using Key = std::pair<std::type_index, std::string>;

    template <class T> bool add(Kind kind, std::function<std::shared_ptr<T>()> make, const Registration& options)
    {
        if (!options.environments.empty() && options.environments.count(environment_) == 0)
            return false;
        Key key{std::type_index(typeid(T)), options.name};
        if (entries_.count(key) != 0)
            throw LocatorError(describe(typeName<T>(), options.name) + " is already registered");
        entries_.emplace(key, Entry{kind, [make = std::move(make)]() -> std::shared_ptr<void> { return make(); }, {}});
        return true;
    }

    Entry& entry(std::type_index type, const std::string& name, const std::string& readableName);
    std::shared_ptr<void> instantiate(Entry& entry, const std::string& readableName);

    static std::string describe(const std::string& type, const std::string& name);
    static std::string demangle(const char* mangled);

    std::string environment_;
    std::map<Key, Entry> entries_;
    // Singletons in construction order, so that reset() can tear them down newest first.
    std::vector<std::shared_ptr<void>> constructed_;
};

} // namespace brevalo
