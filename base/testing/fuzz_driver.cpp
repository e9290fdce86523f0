// The main of the fuzz programs in the check tree, which has no coverage-
// guided fuzzing engine: the program runs its target over every input file
// of the folders it is given, once each, then for the time asked over inputs
// mutated at random from those (bits flipped, bytes set, put in, taken out or
// repeated, dictionary words put in, two inputs spliced). It takes the
// options of the engine's programs that tools/run-fuzzers passes, so one
// script drives both trees; `make fuzz` builds the engine's tree for long,
// guided runs.
//
// When the target crashes, aborts, trips a sanitizer or overruns the time
// limit, the input that did it is written under the artefact prefix as
// crash-<hash> or timeout-<hash>, so it can be run again alone: given files
// rather than folders, the program runs each of them once and ends.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Inputs larger than this are not read: the readers under test bound their
// own input far below it.
constexpr std::uintmax_t largest_input_file = 1 << 20;

struct Options {
    double max_total_time = 0;  // seconds of mutated inputs after the files; 0: none
    unsigned timeout = 1200;    // seconds one input may take
    long rss_limit_mb = 2048;
    long runs = -1;  // mutated inputs at the most; -1: no limit but the time
    std::uint64_t seed = 0;
    bool print_final_stats = false;
    bool close_stdout = false;
    std::string artifact_prefix = "./";
    std::string dictionary;
    std::vector<std::string> inputs;  // folders, or files to run once each
};

// What the signal and death handlers write: kept in plain storage, since
// they may run in the middle of anything.
const std::uint8_t* running_data = nullptr;
std::size_t running_size = 0;
char artifact_prefix[2048];

// Writes the running input as <prefix><kind>-<hash>, with nothing but
// system calls, and says so on standard error.
void write_running_input(const char* kind) {
    if (running_data == nullptr) return;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (std::size_t i = 0; i < running_size; ++i) hash = (hash ^ running_data[i]) * 1099511628211ull;
    char path[sizeof artifact_prefix + 64];
    std::size_t length = std::strlen(artifact_prefix);
    std::memcpy(path, artifact_prefix, length);
    for (const char* k = kind; *k != '\0'; ++k) path[length++] = *k;
    path[length++] = '-';
    for (int shift = 60; shift >= 0; shift -= 4) path[length++] = "0123456789abcdef"[(hash >> shift) & 15];
    path[length] = '\0';
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (std::size_t done = 0; done < running_size;) {
        ssize_t wrote = ::write(fd, running_data + done, running_size - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
    const char note[] = "Test unit written to ";
    (void)!::write(2, note, sizeof note - 1);
    (void)!::write(2, path, length);
    (void)!::write(2, "\n", 1);
}

void on_sanitizer_death() { write_running_input("crash"); }

void on_abort(int signal_number) {
    write_running_input("crash");
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void on_alarm(int) {
    const char note[] = "==ERROR: fuzz driver: an input ran past the time limit\n";
    (void)!::write(2, note, sizeof note - 1);
    write_running_input("timeout");
    ::_exit(70);
}

void run_one(const Bytes& input, unsigned timeout) {
    // The target gets a buffer of exactly the input's size, so a read past
    // its end is caught.
    auto* copy = static_cast<std::uint8_t*>(std::malloc(input.empty() ? 1 : input.size()));
    if (!input.empty()) std::memcpy(copy, input.data(), input.size());
    running_data = copy;
    running_size = input.size();
    ::alarm(timeout);
    LLVMFuzzerTestOneInput(copy, input.size());
    ::alarm(0);
    running_data = nullptr;
    std::free(copy);
}

bool read_file(const fs::path& path, Bytes& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > largest_input_file || ec) return false;
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The engine's dictionary form: one word a line, in double quotes, after
// an optional name and "="; \\, \" and \xNN escapes; "#" starts a comment.
std::vector<Bytes> read_dictionary(const std::string& path) {
    std::vector<Bytes> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t first = line.find_first_not_of(" \t");
        std::size_t open = line.find('"');
        std::size_t close = line.rfind('"');
        if (first == std::string::npos || line[first] == '#' || open == std::string::npos || close <= open) continue;
        Bytes word;
        for (std::size_t i = open + 1; i < close; ++i) {
            char c = line[i];
            if (c == '\\' && i + 1 < close) {
                char next = line[++i];
                if (next == 'x' && i + 2 < close && std::isxdigit(static_cast<unsigned char>(line[i + 1])) &&
                    std::isxdigit(static_cast<unsigned char>(line[i + 2]))) {
                    word.push_back(static_cast<std::uint8_t>(std::strtoul(line.substr(i + 1, 2).c_str(), nullptr, 16)));
                    i += 2;
                    continue;
                }
                c = next;
            }
            word.push_back(static_cast<std::uint8_t>(c));
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<Bytes> dictionary, std::size_t largest)
        : random_(seed), dictionary_(std::move(dictionary)), largest_(largest) {}

    Bytes mutate(const std::vector<Bytes>& corpus) {
        Bytes input = corpus.empty() ? Bytes{} : corpus[below(corpus.size())];
        std::size_t steps = 1 + below(4);
        for (std::size_t step = 0; step < steps; ++step) change(input, corpus);
        if (input.size() > largest_) input.resize(largest_);
        return input;
    }

private:
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(random_() % bound); }
    std::uint8_t any_byte() { return static_cast<std::uint8_t>(random_()); }

    void change(Bytes& input, const std::vector<Bytes>& corpus) {
        static constexpr std::uint8_t edges[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe, '0', '9', '"', '{', '}', '\n'};
        switch (below(9)) {
            case 0:  // flip a bit
                if (!input.empty()) input[below(input.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 1:  // set a byte
                if (!input.empty()) input[below(input.size())] = any_byte();
                break;
            case 2:  // set a byte to an edge value
                if (!input.empty()) input[below(input.size())] = edges[below(std::size(edges))];
                break;
            case 3:  // put bytes in
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)), 1 + below(8),
                             any_byte());
                break;
            case 4: {  // take a run out
                if (input.empty()) break;
                std::size_t at = below(input.size());
                std::size_t length = 1 + below(std::min<std::size_t>(input.size() - at, 64));
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                            input.begin() + static_cast<std::ptrdiff_t>(at + length));
                break;
            }
            case 5: {  // repeat a run
                if (input.empty()) break;
                std::size_t at = below(input.size());
                std::size_t length = 1 + below(std::min<std::size_t>(input.size() - at, 64));
                Bytes run(input.begin() + static_cast<std::ptrdiff_t>(at),
                          input.begin() + static_cast<std::ptrdiff_t>(at + length));
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)), run.begin(), run.end());
                break;
            }
            case 6:
            case 7: {  // put a dictionary word in, or over what is there
                if (dictionary_.empty()) break;
                const Bytes& word = dictionary_[below(dictionary_.size())];
                std::size_t at = below(input.size() + 1);
                if (below(2) == 0 || at + word.size() > input.size())
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), word.begin(), word.end());
                else
                    std::copy(word.begin(), word.end(), input.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
            default: {  // splice with another input
                if (corpus.empty()) break;
                const Bytes& other = corpus[below(corpus.size())];
                std::size_t keep = below(input.size() + 1);
                std::size_t from = below(other.size() + 1);
                input.resize(keep);
                input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                break;
            }
        }
    }

    std::mt19937_64 random_;
    std::vector<Bytes> dictionary_;
    std::size_t largest_;
};

Options read_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.size() < 2 || argument[0] != '-' || argument.find('=') == std::string_view::npos) {
            options.inputs.emplace_back(argument);
            continue;
        }
        std::string_view name = argument.substr(1, argument.find('=') - 1);
        std::string value(argument.substr(argument.find('=') + 1));
        if (name == "max_total_time") options.max_total_time = std::atof(value.c_str());
        else if (name == "timeout") options.timeout = static_cast<unsigned>(std::atol(value.c_str()));
        else if (name == "rss_limit_mb") options.rss_limit_mb = std::atol(value.c_str());
        else if (name == "runs") options.runs = std::atol(value.c_str());
        else if (name == "seed") options.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (name == "print_final_stats") options.print_final_stats = value == "1";
        else if (name == "close_fd_mask") options.close_stdout = (std::atoi(value.c_str()) & 1) != 0;
        else if (name == "artifact_prefix") options.artifact_prefix = value;
        else if (name == "dict") options.dictionary = value;
        // Other engine options have no meaning here.
    }
    return options;
}

bool over_memory_limit(long limit_mb) {
    rusage usage{};
    return limit_mb > 0 && ::getrusage(RUSAGE_SELF, &usage) == 0 && usage.ru_maxrss / 1024 > limit_mb;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = read_options(argc, argv);
    if (options.artifact_prefix.size() >= sizeof artifact_prefix) options.artifact_prefix = "./";
    std::memcpy(artifact_prefix, options.artifact_prefix.c_str(), options.artifact_prefix.size() + 1);
    __sanitizer_set_death_callback(on_sanitizer_death);
    ::signal(SIGABRT, on_abort);
    ::signal(SIGALRM, on_alarm);
    if (options.close_stdout) {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) ::dup2(null, 1);
    }

    std::vector<Bytes> corpus;
    bool only_files = !options.inputs.empty();
    for (const std::string& input : options.inputs) {
        std::error_code ec;
        if (fs::is_directory(input, ec)) {
            only_files = false;
            for (auto it = fs::recursive_directory_iterator(input, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec)) {
                Bytes bytes;
                if (read_file(it->path(), bytes)) corpus.push_back(std::move(bytes));
            }
        } else {
            Bytes bytes;
            if (read_file(input, bytes)) corpus.push_back(std::move(bytes));
            else std::fprintf(stderr, "fuzz driver: cannot read %s\n", input.c_str());
        }
    }

    const auto started = std::chrono::steady_clock::now();
    long executed = 0;
    run_one(Bytes{}, options.timeout);
    ++executed;
    for (const Bytes& input : corpus) {
        run_one(input, options.timeout);
        ++executed;
    }
    std::fprintf(stderr, "#%ld\tINITED corp: %zu\n", executed, corpus.size());

    if (!only_files && options.max_total_time > 0) {
        std::size_t largest = 4096;
        for (const Bytes& input : corpus) largest = std::max(largest, 2 * input.size());
        largest = std::min<std::size_t>(largest, largest_input_file);
        std::uint64_t seed = options.seed != 0 ? options.seed
                                               : static_cast<std::uint64_t>(started.time_since_epoch().count());
        std::fprintf(stderr, "fuzz driver: mutating with seed %llu\n", static_cast<unsigned long long>(seed));
        Mutator mutator(seed, options.dictionary.empty() ? std::vector<Bytes>{} : read_dictionary(options.dictionary),
                        largest);
        const auto deadline = started + std::chrono::duration<double>(options.max_total_time);
        for (long mutated = 0; options.runs < 0 || mutated < options.runs; ++mutated) {
            if ((mutated & 63) == 0) {
                if (std::chrono::steady_clock::now() >= deadline) break;
                if (over_memory_limit(options.rss_limit_mb)) {
                    std::fprintf(stderr, "==ERROR: fuzz driver: out of memory (more than %ld MB)\n", options.rss_limit_mb);
                    return 71;
                }
            }
            run_one(mutator.mutate(corpus), options.timeout);
            ++executed;
        }
    }

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "#%ld\tDONE   corp: %zu\n", executed, corpus.size());
    if (options.print_final_stats) {
        std::fprintf(stderr, "stat::number_of_executed_units: %ld\n", executed);
        std::fprintf(stderr, "stat::average_exec_per_sec: %ld\n",
                     seconds > 0 ? static_cast<long>(static_cast<double>(executed) / seconds) : executed);
    }
    return 0;
}
