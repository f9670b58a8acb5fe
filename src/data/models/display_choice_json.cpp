#include "data/models/display_choice_json.h"

#include "data/models/record/record_errors.h"

namespace brevalo::DisplayChoiceJson {
namespace {

const char* const rectKeys[] = {"x", "y", "width", "height"};

std::string textOf(const Json& json, const char* key)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return {};
    if (!found->is_string())
        throw DeserializationError("DisplayChoice", key, std::string("expected a text, got ") + found->type_name());
    return found->get<std::string>();
}

// The four numbers of a rectangle among the object's members, each from `least` to kMaxPixels, with a width
// and a height above 0.
std::optional<QRect> rectMembers(const Json& json, qint64 least)
{
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto found = json.find(rectKeys[i]);
        if (found == json.end() || !found->is_number_integer() || found->get<qint64>() < least ||
            found->get<qint64>() > kMaxPixels)
            return std::nullopt;
        numbers[i] = int(found->get<qint64>());
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace

Json fromRect(const QRect& rect)
{
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

std::optional<QRect> toRect(const Json& json)
{
    if (!json.is_object() || json.size() != 4)
        return std::nullopt;
    return rectMembers(json, 0);
}

Json fromChoice(const DisplayChoice& choice)
{
    Json json = Json::object();
    if (choice.display) {
        json["display"] = {{"name", choice.display->name.toStdString()},
                           {"manufacturer", choice.display->manufacturer.toStdString()},
                           {"model", choice.display->model.toStdString()},
                           {"serialNumber", choice.display->serialNumber.toStdString()}};
        if (choice.displaySize) {
            json["display"]["width"] = choice.displaySize->width();
            json["display"]["height"] = choice.displaySize->height();
        }
    } else {
        json["display"] = nullptr;
    }
    json["region"] = choice.region ? fromRect(*choice.region) : Json(nullptr);
    return json;
}

DisplayChoice toChoice(const Json& json)
{
    if (!json.is_object())
        throw DeserializationError("DisplayChoice", {}, std::string("expected an object, got ") + json.type_name());
    DisplayChoice choice;
    if (const auto display = json.find("display"); display != json.end() && !display->is_null()) {
        if (!display->is_object())
            throw DeserializationError("DisplayChoice", "display", "expected an object");
        DisplayIdentity identity{QString::fromStdString(textOf(*display, "name")),
                                 QString::fromStdString(textOf(*display, "manufacturer")),
                                 QString::fromStdString(textOf(*display, "model")),
                                 QString::fromStdString(textOf(*display, "serialNumber"))};
        // A display known by nothing could never be found again.
        if (identity.name.isEmpty() && identity.model.isEmpty())
            throw DeserializationError("DisplayChoice", "display", "neither a name nor a model");
        choice.display = std::move(identity);
        // Files of earlier versions have no size; a size that is not one is dropped, not fatal.
        const auto width = display->find("width");
        const auto height = display->find("height");
        if (width != display->end() && height != display->end() && width->is_number_integer() &&
            height->is_number_integer() && width->get<qint64>() > 0 && height->get<qint64>() > 0 &&
            width->get<qint64>() <= kMaxPixels && height->get<qint64>() <= kMaxPixels)
            choice.displaySize = QSize(int(width->get<qint64>()), int(height->get<qint64>()));
    }
    if (const auto region = json.find("region"); region != json.end() && !region->is_null()) {
        choice.region = toRect(*region);
        if (!choice.region)
            throw DeserializationError("DisplayChoice", "region", "expected a rectangle of pixels");
    }
    return choice;
}

Json fromDisplay(const DisplayInfo& display)
{
    Json json = {{"name", display.identity.name.toStdString()},
                 {"x", display.pixels.x()},
                 {"y", display.pixels.y()},
                 {"width", display.pixels.width()},
                 {"height", display.pixels.height()},
                 {"primary", display.primary}};
    const std::pair<const char*, const QString*> parts[] = {{"manufacturer", &display.identity.manufacturer},
                                                            {"model", &display.identity.model},
                                                            {"serialNumber", &display.identity.serialNumber}};
    for (const auto& [key, value] : parts)
        if (!value->isEmpty())
            json[key] = value->toStdString();
    return json;
}

std::optional<DisplayInfo> toDisplay(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    try {
        DisplayInfo display;
        display.identity = {
            QString::fromStdString(textOf(json, "name")), QString::fromStdString(textOf(json, "manufacturer")),
            QString::fromStdString(textOf(json, "model")), QString::fromStdString(textOf(json, "serialNumber"))};
        // A display may sit left of or above the primary one: its position may be negative.
        const std::optional<QRect> pixels = rectMembers(json, -kMaxPixels);
        const auto primary = json.find("primary");
        if (!pixels || primary == json.end() || !primary->is_boolean())
            return std::nullopt;
        display.pixels = *pixels;
        display.primary = primary->get<bool>();
        return display;
    } catch (const DeserializationError&) {
        return std::nullopt;
    }
}

} // namespace brevalo::DisplayChoiceJson
