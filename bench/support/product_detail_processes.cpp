/*
 * Supplies process figures and a made-up reply for the product-detail benchmark. The renderer
 * figures start from a fresh snapshot of /proc, from which the renderers below this process are
 * picked by command line and parentage, and each one is handed to a visitor that counts it or
 * reads its memory. The reply is assembled separately from fixed texts, the section number and the
 * given root, so equal arguments give equal replies.
 */
#include "bench/support/product_detail_processes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vlm::bench {
namespace {

namespace fs = std::filesystem;

struct ProcessEntry {
    int parent = 0;
    std::string commandLine;
};

// Takes a snapshot that the later checks share, so that parentage is judged on one table. A
// process whose stat cannot be read, for instance because it has just ended, is left out.
std::map<int, ProcessEntry> processTable() {
    std::map<int, ProcessEntry> table;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after the last ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string state;
        ProcessEntry process;
        rest >> state >> process.parent;
        std::ifstream commandLine(entry.path() / "cmdline", std::ios::binary);
        // The kernel separates the arguments with NUL bytes. The string keeps them, and find()
        // searches past them, so a switch is found wherever it stands.
        process.commandLine.assign(std::istreambuf_iterator<char>(commandLine), {});
        table[std::stoi(name)] = process;
    }
    return table;
}

// Moves to the parent before comparing, so a direct child matches on the first step and a process
// is not its own descendant. A missing parent, pid 1 or the 64-step limit ends the climb with
// false.
bool descendsFrom(const std::map<int, ProcessEntry>& table, int pid, int ancestor) {
    for (int step = 0; step < 64 && pid > 1; ++step) {
        const auto found = table.find(pid);
        if (found == table.end())
            return false;
        pid = found->second.parent;
        if (pid == ancestor)
            return true;
    }
    return false;
}

// Returns the number after "key:" and leaves the unit unread; 0 stands for a missing key as well
// as for a file that cannot be opened, such as that of a process already gone.
long statusKb(const fs::path& status, const std::string& key) {
    std::ifstream file(status);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return 0;
}

bool isZygote(const ProcessEntry& process) {
    return process.commandLine.find("--type=zygote") != std::string::npos;
}

// A renderer is started with the renderer type, or forked by a zygote (it then keeps the
// zygote's command line).
bool isRenderer(const std::map<int, ProcessEntry>& table, const ProcessEntry& process) {
    if (process.commandLine.find("--type=renderer") != std::string::npos)
        return true;
    // A zygote started by an ordinary process has no zygote as parent and so is not taken for a
    // renderer, although its command line is the same as that of the processes it forks.
    const auto parent = table.find(process.parent);
    return isZygote(process) && parent != table.end() && isZygote(parent->second);
}

template <class Visit>
void forEachRenderer(Visit visit) {
    const auto table = processTable();
    const int self = static_cast<int>(getpid());
    for (const auto& [pid, process] : table) {
        if (isRenderer(table, process) && descendsFrom(table, pid, self))
            visit(pid);
    }
}

// The type is used twice, as the value of "type" and as the key of the texts: a headline becomes
// {"type":"headline","data":{"headline":[..]}}.
json::Json item(const char* type, const json::Json& texts) {
    return {{"type", type}, {"data", {{type, texts}}}};
}

json::Json section(int index) {
    const std::string n = std::to_string(index + 1);
    json::Json items = json::Json::array();
    items.push_back(item("headline", json::Json::array({"Bölüm " + n})));
    items.push_back(
        item("paragraph", json::Json::array({"Ürün " + n +
                                                 ". bölüm: önerilen dozda, sabah ya da "
                                                 "akşam serinliğinde uygulanır.",
                                             "Yağmura karşı dayanıklıdır; uygulamadan iki saat "
                                             "sonra yağan yağmur etkisini azaltmaz."})));
    // Adds a table to every third section, beginning with the second: indexes 1, 4 and 7, titled
    // 2, 5 and 8. A reply of one section therefore has no table.
    if (index % 3 == 1) {
        items.push_back(item(
            "table", json::Json::array({R"(<table border=\"1\"><tr><th>Bitki</th><th>Doz</th>)"
                                        R"(</tr><tr><td>Buğday</td><td>100 ml/da</td></tr>)"
                                        R"(<tr><td>Bağ</td><td>75 ml/da</td></tr></table>)"})));
    }
    items.push_back(item(
        "list", json::Json::array({"Koruyucu eldiven kullanınız.", "Boş ambalajları yakmayınız.",
                                   "Çocuklardan uzak tutunuz."})));
    return {{"header", "Bölüm " + n}, {"data", items}};
}

}  // namespace

int rendererProcessCount() {
    int count = 0;
    forEachRenderer([&count](int) { ++count; });
    return count;
}

// This is the kernel's high-water mark, so memory released since the peak still counts.
long peakResidentKb() {
    return statusKb("/proc/self/status", "VmHWM");
}

// Resident size counts a shared page in full for each process that maps it, so the sum over
// several renderers can exceed the physical memory they use.
long rendererResidentKb() {
    long total = 0;
    forEachRenderer([&total](int pid) {
        total += statusKb(fs::path("/proc") / std::to_string(pid) / "status", "VmRSS");
    });
    return total;
}

json::Json productDetailReply(int sections, const std::string& root) {
    json::Json contents = json::Json::array();
    for (int i = 0; i < sections; ++i)
        contents.push_back(section(i));
    // The same address serves the product, both documents and the media. The path is appended with
    // its own leading slash, so root should come without a trailing one.
    const std::string picture = root + "/static/bench/picture.svg";
    json::Json data = {
        {"id", 1201},
        {"title", "Hububatta ve bağda güçlü koruma"},
        {"group", "Talvicor 250 EC"},
        {"path", picture},
        {"specialities",
         {{"group", "Fungisit"},
          {"activeSubstance", "250 g/l Tebukonazol"},
          {"formulation", "EC"},
          {"packageSizes", "250 ml, 1 l"}}},
        {"contents", contents},
        {"documents", json::Json::array({{{"extra", "Ürün Etiketi"}, {"path", picture}},
                                         {{"extra", "Güvenlik Bilgi Formu"}, {"path", picture}}})},
        {"media",
         json::Json::array(
             {{{"type", "image"}, {"path", picture}},
              {{"type", "video"}, {"path", root + "/watch?v=x"}, {"extraFilePath", picture}}})}};
    return {{"status", 200},
            {"data", data},
            {"message", {{"type", "success"}, {"text", ""}}},
            {"errors", nullptr}};
}

}  // namespace vlm::bench
