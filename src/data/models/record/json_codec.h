#pragma once

// The JSON form of records: keys are the fields' wire names; required fields are written first, then
// present optional ones, each in declaration order. Decoding walks the object's keys in order, ignores
// unknown keys, takes null as absent and fails on a value of the wrong kind.

#include "data/models/record/record.h"

#include <limits>

namespace brevalo::record {

template <class T> struct JsonCodec;

template <> struct JsonCodec<QString> {
    static QString decode(const Json& json)
    {
        if (!json.is_string())
            throw std::invalid_argument(std::string("expected a string, got ") + json.type_name());
        const auto& text = json.get_ref<const std::string&>();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    static Json encode(const QString& value) { return value.toStdString(); }
};

template <> struct JsonCodec<qint64> {
    static qint64 decode(const Json& json)
    {
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value > std::uint64_t(std::numeric_limits<qint64>::max()))
                throw std::invalid_argument("integer out of the 64-bit range");
            return qint64(value);
        }
        if (!json.is_number_integer())
            throw std::invalid_argument(std::string("expected an integer, got ") + json.type_name());
        return json.get<qint64>();
    }
    static Json encode(qint64 value) { return value; }
};

template <> struct JsonCodec<bool> {
    static bool decode(const Json& json)
    {
        if (!json.is_boolean())
            throw std::invalid_argument(std::string("expected a boolean, got ") + json.type_name());
        return json.get<bool>();
    }
    static Json encode(bool value) { return value; }
};

template <class E> struct JsonCodec<QList<E>> {
    static QList<E> decode(const Json& json)
    {
        if (!json.is_array())
            throw std::invalid_argument(std::string("expected an array, got ") + json.type_name());
        QList<E> list;
        list.reserve(qsizetype(json.size()));
        for (const Json& element : json)
            list.append(JsonCodec<E>::decode(element));
        return list;
    }
    static Json encode(const QList<E>& list)
    {
        Json array = Json::array();
        for (const E& element : list)
            array.push_back(JsonCodec<E>::encode(element));
        return array;
    }
};

template <Record R> struct JsonCodec<R> {
    static R decode(const Json& json)
    {
        if (!json.is_object())
            throw DeserializationError(R::recordName, {}, std::string("expected an object, got ") + json.type_name());
        typename R::Builder builder;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const Json& value = it.value();
            forEachField<R>([&](const auto& field) {
                using F = std::decay_t<decltype(field)>;
                using T = typename F::Value;
                if (field.wire != key)
                    return;
                auto& slot = builder.*F::slot;
                if (value.is_null()) {
                    slot.reset();
                    return;
                }
                try {
                    slot.assign(std::optional<T>(JsonCodec<T>::decode(value)));
                } catch (const std::exception& inner) {
                    throw DeserializationError(R::recordName, std::string(field.name), inner.what());
                }
            });
        }
        return builder.build();
    }

    static Json encode(const R& record)
    {
        Json object = Json::object();
        forEachFieldRequiredFirst<R>([&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            using T = typename F::Value;
            const auto& value = record.*F::member;
            if (value)
                object[std::string(field.wire)] = JsonCodec<T>::encode(*value);
        });
        return object;
    }
};

template <class T> T decodeJson(const Json& json)
{
    return JsonCodec<T>::decode(json);
}

template <class T> Json encodeJson(const T& value)
{
    return JsonCodec<T>::encode(value);
}

} // namespace brevalo::record
