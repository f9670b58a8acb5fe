#include "data/models/language_subtag_registry.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace brevalo {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// From the IANA language-subtag registry: "Type: language" entries with a "Preferred-Value". Sorted by
// the deprecated code.
constexpr std::array deprecatedLanguages = std::to_array<Entry>({
    {"aam", "aas"}, {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"},
    {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"},
    {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"}, {"ibi", "opa"},
    {"ilw", "gal"}, {"in", "id"},   {"iw", "he"},   {"jeg", "oyb"}, {"ji", "yi"},   {"jw", "jv"},   {"kgc", "tdf"},
    {"kgh", "kml"}, {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"},
    {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mo", "ro"},   {"mst", "mry"},
    {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"},
    {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"}, {"puz", "pub"},
    {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"}, {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"},
    {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"}, {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"},
    {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"},
    {"yuu", "yug"},
});

// "Type: region" entries with a "Preferred-Value".
constexpr std::array deprecatedRegions = std::to_array<Entry>({
    {"BU", "MM"},
    {"DD", "DE"},
    {"FX", "FR"},
    {"TP", "TL"},
    {"YD", "YE"},
    {"ZR", "CD"},
});

template <std::size_t N> QString preferred(const std::array<Entry, N>& table, const QString& code)
{
    const std::string key = code.toStdString();
    const auto found =
        std::lower_bound(table.begin(), table.end(), key,
                         [](const Entry& entry, const std::string& wanted) { return entry.first < wanted; });
    if (found != table.end() && found->first == key)
        return QString::fromLatin1(found->second.data(), qsizetype(found->second.size()));
    return code;
}

static_assert(std::is_sorted(deprecatedLanguages.begin(), deprecatedLanguages.end()));
static_assert(std::is_sorted(deprecatedRegions.begin(), deprecatedRegions.end()));

} // namespace

QString LanguageSubtagRegistry::preferredLanguage(const QString& code)
{
    return preferred(deprecatedLanguages, code);
}

QString LanguageSubtagRegistry::preferredRegion(const QString& code)
{
    return preferred(deprecatedRegions, code);
}

} // namespace brevalo
