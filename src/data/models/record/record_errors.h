#pragma once

#include <stdexcept>
#include <string>

namespace brevalo {

// A record that could not be built or decoded. Callers map it into their own failure types.
class RecordError : public std::runtime_error {
public:
    RecordError(std::string record, std::string field, const std::string& message)
        : std::runtime_error(message), record_(std::move(record)), field_(std::move(field))
    {}

    const std::string& record() const { return record_; }
    const std::string& field() const { return field_; }

private:
    std::string record_;
    std::string field_;
};

// A required field was absent when the record was built.
class NullFieldError : public RecordError {
public:
    NullFieldError(const std::string& record, const std::string& field)
        : RecordError(record, field, "Tried to construct class \"" + record + "\" with null field \"" + field + "\"")
    {}
};

// A nested record or list failed to build; the inner failure's text follows.
class NestedFieldError : public RecordError {
public:
    NestedFieldError(const std::string& record, const std::string& field, const std::string& inner)
        : RecordError(record, field,
                      "Tried to build class \"" + record + "\" but nested builder for field \"" + field +
                          "\" threw: " + inner)
    {}
};

// A JSON value of the wrong kind, or malformed JSON text.
class DeserializationError : public RecordError {
public:
    DeserializationError(const std::string& record, const std::string& field, const std::string& inner)
        : RecordError(record, field,
                      "Deserializing \"" + record + "\" failed" + (field.empty() ? "" : " at field \"" + field + "\"") +
                          ": " + inner)
    {}
};

// A generic record created without its type argument.
class MissingTypeError : public RecordError {
public:
    MissingTypeError(const std::string& record, const std::string& parameter)
        : RecordError(record, parameter,
                      "Tried to create a \"" + record + "\" without its type argument \"" + parameter + "\"")
    {}
};

} // namespace brevalo
