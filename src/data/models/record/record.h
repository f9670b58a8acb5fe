#pragma once

/* The machinery behind every record: immutable values declared once as a list of fields, from which the
   builder, the required-field checks, equality, hash, text form and JSON codec are all derived.

     #define BREVALO_TEAM_FIELDS(F)                   \
         F(QString, id, "_id", Required)              \
         F(QString, name, "name", Optional)
     class Team {
         BREVALO_RECORD(Team, BREVALO_TEAM_FIELDS)
     };

   Field types are QString (text), qint64 (int), bool, another record, or QList of those. */

#include "data/models/record/json.h"
#include "data/models/record/record_errors.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace brevalo::record {

enum class Presence { Required, Optional };

// fields() is not part of the test: its return type is deduced, and a record's own member functions
// may ask before that has happened.
template <class T>
concept Record = requires
{
    typename T::Builder;
    {
        T::recordName
        } -> std::convertible_to<const char*>;
};

template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<QList<T>> : std::true_type {
    using Element = T;
};

// Builder slot of a plain value: absent until set.
template <class T> class ValueSlot {
public:
    ValueSlot& operator=(T value)
    {
        value_ = std::move(value);
        return *this;
    }
    ValueSlot& operator=(std::optional<T> value)
    {
        value_ = std::move(value);
        return *this;
    }
    void set(T value) { value_ = std::move(value); }
    void reset() { value_.reset(); }
    bool isSet() const { return value_.has_value(); }
    const std::optional<T>& value() const { return value_; }
    std::optional<T> build() const { return value_; }
    void assign(const std::optional<T>& value) { value_ = value; }

private:
    std::optional<T> value_;
};

// Builder slot of a nested record: holds the nested record's builder, created when first touched, so
// that nested fields can be edited in place (builder.asset->name = ...).
template <class R> class NestedBuilder {
public:
    using Builder = typename R::Builder;

    Builder& operator*() { return touch(); }
    Builder* operator->() { return &touch(); }
    Builder& touch()
    {
        if (!builder_)
            builder_.emplace();
        return *builder_;
    }
    NestedBuilder& operator=(const R& value)
    {
        set(value);
        return *this;
    }
    NestedBuilder& operator=(const std::optional<R>& value)
    {
        assign(value);
        return *this;
    }
    void set(const R& value) { builder_ = value.toBuilder(); }
    void reset() { builder_.reset(); }
    bool isSet() const { return builder_.has_value(); }
    std::optional<R> build() const
    {
        if (!builder_)
            return std::nullopt;
        return builder_->build();
    }
    void assign(const std::optional<R>& value)
    {
        if (value)
            set(*value);
        else
            reset();
    }

private:
    std::optional<Builder> builder_;
};

// Builder slot of a list: a list that is created empty when first touched.
template <class E> class ListBuilder {
public:
    QList<E>& operator*() { return touch(); }
    QList<E>* operator->() { return &touch(); }
    QList<E>& touch()
    {
        if (!list_)
            list_.emplace();
        return *list_;
    }
    ListBuilder& operator=(QList<E> value)
    {
        list_ = std::move(value);
        return *this;
    }
    ListBuilder& operator=(std::optional<QList<E>> value)
    {
        list_ = std::move(value);
        return *this;
    }
    void add(E element) { touch().append(std::move(element)); }
    void set(QList<E> value) { list_ = std::move(value); }
    void reset() { list_.reset(); }
    bool isSet() const { return list_.has_value(); }
    std::optional<QList<E>> build() const { return list_; }
    void assign(const std::optional<QList<E>>& value) { list_ = value; }

private:
    std::optional<QList<E>> list_;
};

template <class T> struct SlotFor {
    using Type = ValueSlot<T>;
};
template <class T>
requires Record<T>
struct SlotFor<T> {
    using Type = NestedBuilder<T>;
};
template <class E> struct SlotFor<QList<E>> {
    using Type = ListBuilder<E>;
};
template <class T> using Slot = typename SlotFor<T>::Type;

// One field of record R: its value type, whether it is required, where it lives in the record and in
// the builder, and its names.
template <class R, class T, Presence P, auto Member, auto BuilderSlot> struct Field {
    using Value = T;
    static constexpr bool required = P == Presence::Required;
    static constexpr auto member = Member;
    static constexpr auto slot = BuilderSlot;
    std::string_view name;
    std::string_view wire;
};

// A field whose name is a C++ keyword is declared with a trailing "_" (or_); its name is still "or".
constexpr std::string_view fieldName(std::string_view declared)
{
    return declared.ends_with('_') ? declared.substr(0, declared.size() - 1) : declared;
}

// What records grant to the generic algorithms: construction of an empty value before its fields are set.
struct Access {
    template <class R> static R blank() { return R(); }
};

template <class R, class Visitor> constexpr void forEachField(Visitor&& visitor)
{
    std::apply([&](const auto&... field) { (visitor(field), ...); }, R::fields());
}

// Required fields in declaration order, then optional ones: the order of the JSON form.
template <class R, class Visitor> constexpr void forEachFieldRequiredFirst(Visitor&& visitor)
{
    forEachField<R>([&](const auto& field) {
        if constexpr (std::decay_t<decltype(field)>::required)
            visitor(field);
    });
    forEachField<R>([&](const auto& field) {
        if constexpr (!std::decay_t<decltype(field)>::required)
            visitor(field);
    });
}

template <Record R> R build(const typename R::Builder& builder)
{
    R result = Access::blank<R>();
    forEachField<R>([&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        using T = typename F::Value;
        std::optional<T> value;
        if constexpr (Record<T> || IsList<T>::value) {
            try {
                value = (builder.*F::slot).build();
            } catch (const std::exception& inner) {
                throw NestedFieldError(R::recordName, std::string(field.name), inner.what());
            }
        } else {
            value = (builder.*F::slot).build();
        }
        if constexpr (F::required) {
            if (!value) {
                // A required list that was never touched is an empty list.
                if constexpr (IsList<T>::value)
                    value.emplace();
                else
                    throw NullFieldError(R::recordName, std::string(field.name));
            }
        }
        result.*F::member = std::move(value);
    });
    return result;
}

template <Record R> typename R::Builder toBuilder(const R& record)
{
    typename R::Builder builder;
    forEachField<R>([&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        (builder.*F::slot).assign(record.*F::member);
    });
    return builder;
}

template <class T> size_t hashValue(const T& value, size_t seed);

// Folds one more hash into a seed (the boost formula, also Qt's): order matters, so equal values in
// other fields or list positions hash apart.
constexpr size_t combineHash(size_t seed, size_t hash)
{
    return seed ^ (hash + 0x9e3779b9 + (seed << 6) + (seed >> 2));
}

template <Record R> size_t hashRecord(const R& record, size_t seed)
{
    forEachField<R>([&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        const auto& value = record.*F::member;
        seed = combineHash(seed, value ? hashValue(*value, 0) : size_t(0x9e3779b9));
    });
    return seed;
}

template <class T> size_t hashValue(const T& value, size_t seed)
{
    if constexpr (Record<T>) {
        return hashRecord(value, seed);
    } else if constexpr (IsList<T>::value) {
        for (const auto& element : value)
            seed = combineHash(seed, hashValue(element, 0));
        return seed;
    } else {
        using ::qHash; // beside the qHash overloads of the program's own value types, found by ADL
        return qHash(value, seed);
    }
}

// The diagnostic text form: "Name {", one "field=value," line per present field indented two spaces per
// nesting level, then "}" at the record's own indentation.
template <class T> QString textOf(const T& value, int indent);

template <Record R> QString recordText(const R& record, int indent)
{
    const QString inner(2 * (indent + 1), u' ');
    QString text = QString::fromLatin1(R::recordName) + QStringLiteral(" {\n");
    forEachField<R>([&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        const auto& value = record.*F::member;
        if (value)
            text += inner + QLatin1String(field.name.data(), qsizetype(field.name.size())) + u'=' +
                    textOf(*value, indent + 1) + QStringLiteral(",\n");
    });
    return text + QString(2 * indent, u' ') + u'}';
}

template <class T> QString textOf(const T& value, int indent)
{
    if constexpr (Record<T>) {
        return recordText(value, indent);
    } else if constexpr (IsList<T>::value) {
        QStringList parts;
        for (const auto& element : value)
            parts << textOf(element, indent);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_integral_v<T>) {
        return QString::number(value);
    } else if constexpr (requires { value.toText(); }) {
        return value.toText();
    } else if constexpr (requires { recordTextOf(value); }) {
        return recordTextOf(value);
    } else {
        return value;
    }
}

} // namespace brevalo::record

#define BREVALO_RECORD_SLOT(Type, name, wire, presence) ::brevalo::record::Slot<Type> name;
#define BREVALO_RECORD_MEMBER(Type, name, wire, presence) std::optional<Type> name##_;
#define BREVALO_RECORD_ACCESSOR(Type, name, wire, presence)                                                            \
    decltype(auto) name() const                                                                                        \
    {                                                                                                                  \
        if constexpr (::brevalo::record::Presence::presence == ::brevalo::record::Presence::Required)                  \
            return (*name##_);                                                                                         \
        else                                                                                                           \
            return (name##_);                                                                                          \
    }
#define BREVALO_RECORD_DESCRIPTOR(Type, name, wire, presence)                                                          \
    std::make_tuple(::brevalo::record::Field<Self, Type, ::brevalo::record::Presence::presence, &Self::name##_,        \
                                             &Self::Builder::name>{::brevalo::record::fieldName(#name), wire}),

// Declares the record's builder, accessors, equality, hash, text form and field list. Everything after
// the macro in the class body is public.
#define BREVALO_RECORD(Name, FIELDS)                                                                                   \
public:                                                                                                                \
    static constexpr char recordName[] = #Name;                                                                        \
    class Builder {                                                                                                    \
    public:                                                                                                            \
        FIELDS(BREVALO_RECORD_SLOT)                                                                                    \
        Name build() const { return ::brevalo::record::build<Name>(*this); }                                           \
    };                                                                                                                 \
    FIELDS(BREVALO_RECORD_ACCESSOR)                                                                                    \
    Builder toBuilder() const                                                                                          \
    {                                                                                                                  \
        return ::brevalo::record::toBuilder(*this);                                                                    \
    }                                                                                                                  \
    template <class Update> Name rebuild(Update&& update) const                                                        \
    {                                                                                                                  \
        Builder builder = toBuilder();                                                                                 \
        update(builder);                                                                                               \
        return builder.build();                                                                                        \
    }                                                                                                                  \
    template <class Update> static Name create(Update&& update)                                                        \
    {                                                                                                                  \
        Builder builder;                                                                                               \
        update(builder);                                                                                               \
        return builder.build();                                                                                        \
    }                                                                                                                  \
    bool operator==(const Name&) const = default;                                                                      \
    friend size_t qHash(const Name& record, size_t seed = 0)                                                           \
    {                                                                                                                  \
        return ::brevalo::record::hashRecord(record, seed);                                                            \
    }                                                                                                                  \
    QString toText() const                                                                                             \
    {                                                                                                                  \
        return ::brevalo::record::recordText(*this, 0);                                                                \
    }                                                                                                                  \
    static constexpr auto fields()                                                                                     \
    {                                                                                                                  \
        using Self [[maybe_unused]] = Name;                                                                            \
        return std::tuple_cat(FIELDS(BREVALO_RECORD_DESCRIPTOR) std::tuple<>());                                       \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    friend struct ::brevalo::record::Access;                                                                           \
    Name() = default;                                                                                                  \
    FIELDS(BREVALO_RECORD_MEMBER)                                                                                      \
                                                                                                                       \
public:

// Declares fromJson and toJson for a record registered in serializers (defined there).
#define BREVALO_RECORD_JSON(Name)                                                                                      \
    static Name fromJson(const ::brevalo::Json& json);                                                                 \
    ::brevalo::Json toJson() const;
