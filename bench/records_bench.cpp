// Decoding cost of the records layer against nlohmann's plain parse of the same text.
//   build/.../bench/records_bench
// prints each case's time, then "ratio <case>: <records layer> / <plain parse>".

#include "data/models/assets_result.h"
#include "data/serializers.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

using namespace brevalo;

std::string assetsPage(int count)
{
    Json edges = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "64f0c0ffee" + std::to_string(100000 + i);
        edges.push_back({{"node",
                          {{"_id", id},
                           {"originalFileName", "Screen capture " + std::to_string(i)},
                           {"path", "/assets/" + id},
                           {"createdAt", "2026-11-02T10:15:00.000Z"},
                           {"lastUpdatedDate", "2026-12-01T08:00:00.000Z"},
                           {"teamId", "team-42"},
                           {"snapshotDuration", 5},
                           {"snapshotResolution", "4K"},
                           {"type", "app"},
                           {"fileType", "app"},
                           {"appType", "screenCaptureApp"},
                           {"webType", nullptr},
                           {"subType", "capture"},
                           {"youtubeType", nullptr},
                           {"commonType", "app"},
                           {"bucket", "brevalo-assets"},
                           {"AWSS3ID", "s3/" + id},
                           {"thumbnail", "https://cdn.example/" + id + ".png"},
                           {"status", "ACTIVE"},
                           {"tags", {"lobby", "floor-2"}}}},
                         {"cursor", id}});
    }
    return Json{{"edges", edges}, {"pageInfo", {{"endCursor", "c"}, {"hasNextPage", true}}}}.dump();
}

std::string profileWithTeams(int count)
{
    Json teams = Json::array();
    for (int i = 0; i < count; ++i) {
        Json permissions = Json::object();
        for (const char* name : {"assetCanDelete", "assetCanEdit", "assetCanCreate", "screenCanCreate", "screenCanEdit",
                                 "screenCanDelete", "playlistCanCreate", "playlistCanEdit", "playlistCanDelete",
                                 "scheduleCanCreate", "scheduleCanEdit", "scheduleCanDelete"})
            permissions[name] = (i % 2) == 0;
        teams.push_back({{"_id", "team-" + std::to_string(i)},
                         {"name", "Team number " + std::to_string(i)},
                         {"role", "admin"},
                         {"permissions", permissions}});
    }
    return Json{{"_id", "user-1"},    {"accountId", "acc-1"},
                {"username", "jane"}, {"email", "jane@example"},
                {"name", "Jane Doe"}, {"firstName", "Jane"},
                {"lastName", "Doe"},  {"feature", {{"branding", true}, {"ai", false}}},
                {"teams", teams},     {"brandingData", {{"isActiveHost", "true"}, {"appManagement", {"a", "b"}}}}}
        .dump();
}

const std::string page = assetsPage(1000);
const std::string profile = profileWithTeams(50);

void plainParse(benchmark::State& state, const std::string* text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(*text));
}

void recordsDecode(benchmark::State& state, const std::string* text, bool isPage)
{
    const Json parsed = Json::parse(*text);
    for (auto _ : state) {
        if (isPage)
            benchmark::DoNotOptimize(AssetsResult::fromJson(parsed));
        else
            benchmark::DoNotOptimize(Profile::fromJson(parsed));
    }
}

// Keeps each case's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("parse/assets_page_1000", plainParse, &page);
    benchmark::RegisterBenchmark("decode/assets_page_1000", recordsDecode, &page, true);
    benchmark::RegisterBenchmark("parse/profile_50_teams", plainParse, &profile);
    benchmark::RegisterBenchmark("decode/profile_50_teams", recordsDecode, &profile, false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"assets_page_1000", "profile_50_teams"}) {
        const double parse = reporter.times[std::string("parse/") + name];
        const double decode = reporter.times[std::string("decode/") + name];
        if (parse > 0)
            std::printf("ratio %s: records layer %.2fx the plain parse (parse then decode: %.2fx)\n", name,
                        decode / parse, (parse + decode) / parse);
    }
    return 0;
}
