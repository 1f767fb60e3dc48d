// Decoding a task list answer of 10,000 tasks (about 10 MB) into records,
// beside a bare simdjson DOM parse and a bare Boost.JSON parse of the same
// bytes, and encoding the records back.

#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <simdjson.h>

#include <optional>
#include <random>
#include <string>

#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreModel/TaskRecords.h"

namespace {

std::string objectId(std::mt19937& rng) {
    static const char hex[] = "0123456789abcdef";
    std::string id(24, '0');
    for (char& c : id) c = hex[rng() % 16];
    return id;
}

std::string words(std::mt19937& rng, int count) {
    static const char* vocabulary[] = {"assemble", "bookshelf", "garden", "fence", "paint", "move", "couch",
                                       "two", "units", "tools", "on", "site", "parking", "in", "the", "back",
                                       "déménagement", "rapide", "weekend", "morning", "careful", "stairs"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += vocabulary[rng() % (sizeof vocabulary / sizeof *vocabulary)];
    }
    return text;
}

// One task roughly as the server sends it, with a few members no record reads.
std::string task(std::mt19937& rng, int index) {
    std::string helper = objectId(rng);
    std::string t = "{";
    t += "\"_id\":\"" + objectId(rng) + "\",";
    t += "\"title\":\"" + words(rng, 4) + "\",";
    t += "\"description\":\"" + words(rng, 16) + "\\nCall when you arrive.\",";
    bool assigned = index % 3 == 0;  // a third is under way, with a helper; the rest are open
    t += std::string("\"category\":\"furniture_assembly\",\"status\":\"") + (assigned ? "in_progress" : "open") + "\",";
    t += "\"photos\":[\"https://cdn.tundo.ca/tasks/" + std::to_string(index) + "/1.jpg\",\"https://cdn.tundo.ca/tasks/" +
         std::to_string(index) + "/2.jpg\"],";
    t += "\"location\":{\"approx_area\":\"Plateau-Mont-Royal\",\"exact_shared\":false,\"lat\":" +
         std::to_string(45.5 + (rng() % 1000) / 10000.0) + ",\"lng\":" + std::to_string(-73.6 + (rng() % 1000) / 10000.0) +
         "},";
    t += "\"time\":{\"window\":\"this_week\",\"earliest\":\"2025-03-14T09:00:00Z\",\"latest\":\"2025-03-16T17:00:00Z\","
         "\"flexible\":true,\"estimated_minutes\":" + std::to_string(30 + rng() % 300) + "},";
    t += "\"comp\":{\"mode\":\"budget\",\"budget\":{\"min\":" + std::to_string(20 + rng() % 50) +
         ",\"max\":" + std::to_string(80 + rng() % 100) + ",\"currency\":\"CAD\"},\"currency\":\"CAD\"},";
    t += "\"team\":{\"enabled\":false},\"city\":\"Montréal\",\"region\":\"QC\",";
    if (assigned) {
        t += "\"helper_id\":\"" + helper + "\",";
        t += "\"helper\":{\"id\":\"" + helper + "\",\"display_name\":\"Amélie T.\",\"username\":\"amelie" +
             std::to_string(index) + "\",\"photo_url\":\"https://cdn.tundo.ca/u/" + helper +
             ".jpg\",\"trust\":{\"vouch_yes\":12,\"vouch_no\":0,\"avg_rating\":4.9,\"review_count\":31},"
             "\"vouches\":12,\"jobs_completed\":44,\"jobs_total\":46,\"completion_rate\":96,\"tenure_months\":18},";
    }
    t += "\"posted_by\":\"" + objectId(rng) + "\",\"urgent\":" + std::string(rng() % 5 ? "false" : "true") + ",";
    t += "\"created_at\":\"2025-03-12T14:03:22Z\",\"expires_at\":\"2025-03-19T14:03:22Z\",";
    if (index % 2 == 0) {
        t += "\"schedule_pool\":{\"slots\":[{\"_id\":\"" + objectId(rng) +
             "\",\"start_at\":\"2025-03-14T09:00:00Z\",\"end_at\":\"2025-03-14T11:00:00Z\",\"required\":true,"
             "\"required_workers\":2,\"remaining_workers\":1,\"claims\":[{\"helper_id\":\"" + helper +
             "\"}],\"created_by\":\"poster\"}]},";
    }
    t += "\"view_count\":" + std::to_string(rng() % 500) + ",\"moderation\":{\"flags\":[],\"score\":0.02}";
    t += "}";
    return t;
}

const std::string& answer() {
    static const std::string json = [] {
        std::mt19937 rng(42);
        std::string text = "{\"ok\":true,\"data\":{\"tasks\":[";
        for (int i = 0; i < 10000; ++i) {
            if (i) text += ',';
            text += task(rng, i);
        }
        text += "]}}";
        return text;
    }();
    return json;
}

// Each benchmark decodes or parses once before it measures, so that the
// first touch of the parser's buffers and of fresh heap pages (costly on a
// virtual machine) is left out alike for all three.
//
// Decoding and parsing are timed up to the finished result. Freeing the
// previous result happens between two timed runs, outside the measure: what
// it costs depends only on the record types (any decoder into them pays the
// same), and the bare simdjson parse frees nothing either. The heap that each
// timed run starts from is the one the freeing left, as in the app.
// BM_DecodeIntoRecordsAndFree times both together.

using TasksAnswer = tundo::ApiEnvelope<tundo::TasksEnvelope>;

void BM_DecodeIntoRecords(benchmark::State& state) {
    const std::string& json = answer();
    std::optional<TasksAnswer> envelope = tundo::TundoCoders::decode<TasksAnswer>(json);
    for (auto _ : state) {
        state.PauseTiming();
        envelope.reset();
        state.ResumeTiming();
        envelope.emplace(tundo::TundoCoders::decode<TasksAnswer>(json));
        benchmark::DoNotOptimize(*envelope);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
    state.counters["input_MB"] = static_cast<double>(json.size()) / 1e6;
}
BENCHMARK(BM_DecodeIntoRecords)->Unit(benchmark::kMillisecond);

void BM_DecodeIntoRecordsAndFree(benchmark::State& state) {
    const std::string& json = answer();
    benchmark::DoNotOptimize(tundo::TundoCoders::decode<TasksAnswer>(json));
    for (auto _ : state) {
        auto envelope = tundo::TundoCoders::decode<TasksAnswer>(json);
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_DecodeIntoRecordsAndFree)->Unit(benchmark::kMillisecond);

void BM_SimdjsonDomParse(benchmark::State& state) {
    simdjson::padded_string json(answer());
    simdjson::dom::parser parser;
    simdjson::dom::element warm;
    if (parser.parse(json).get(warm)) state.SkipWithError("parse failed");
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(json).get(root)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);

void BM_BoostJsonParse(benchmark::State& state) {
    const std::string& json = answer();
    std::optional<boost::json::value> value = boost::json::parse(json);
    for (auto _ : state) {
        state.PauseTiming();
        value.reset();
        state.ResumeTiming();
        value.emplace(boost::json::parse(json));
        benchmark::DoNotOptimize(*value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_BoostJsonParse)->Unit(benchmark::kMillisecond);

void BM_BoostJsonParseAndFree(benchmark::State& state) {
    const std::string& json = answer();
    benchmark::DoNotOptimize(boost::json::parse(json));
    for (auto _ : state) {
        boost::json::value value = boost::json::parse(json);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_BoostJsonParseAndFree)->Unit(benchmark::kMillisecond);

void BM_EncodeRecords(benchmark::State& state) {
    auto envelope = tundo::TundoCoders::decode<tundo::ApiEnvelope<tundo::TasksEnvelope>>(answer());
    std::size_t written = 0;
    for (auto _ : state) {
        std::string json = tundo::TundoCoders::encode(*envelope.data);
        written = json.size();
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
    state.counters["output_MB"] = static_cast<double>(written) / 1e6;
}
BENCHMARK(BM_EncodeRecords)->Unit(benchmark::kMillisecond);

void BM_HashRecords(benchmark::State& state) {
    auto envelope = tundo::TundoCoders::decode<tundo::ApiEnvelope<tundo::TasksEnvelope>>(answer());
    for (auto _ : state) benchmark::DoNotOptimize(tundo::hashValue(*envelope.data));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * envelope.data->tasks->size()));
}
BENCHMARK(BM_HashRecords)->Unit(benchmark::kMillisecond);

}  // namespace
