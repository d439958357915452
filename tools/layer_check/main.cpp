// SPDX-License-Identifier: GPL-3.0-or-later
// The layer check of the build: every quoted include of a source in the layer table's
// folders must name a header of its own folder or of a folder on a lower layer. Folders on
// one layer stand side by side and may not include each other. A header in a folder that
// has no layer is refused too, so that nothing of the tests or benchmarks creeps into the
// program. The table's known exceptions let one source include one header; an exception
// that no include needs any more is reported, so that it is deleted.
//
//   kalvoren-layer-check ROOT TABLE [--stamp FILE]
//
// The table (layers.txt at the project's root) names the layers top first:
//
//   layer app
//   layer signin exercise completion help
//   allow sign_in_window/sign_in_form.cpp main_window/main_form.h
//
// A quoted include is looked up as the compiler looks it up: beside the including file,
// then from ROOT. One that is found in neither place (a file that moc or CMake writes) is
// left to the compiler. Includes in angle brackets are the system's and Qt's.
//
// Exit status: 0 when every include points down (the stamp file is then written, for the
// build to know the check is done), 1 when one does not (each is reported as
// file:line: error: ...), 2 for a table or a folder that cannot be read.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Exception {
    std::string source;
    std::string header;
    int line = 0; // in the table
    bool used = false;
};

struct Table {
    // Folder (relative to the root, without a trailing slash) -> its layer, 0 at the top.
    std::map<std::string, int> layerOf;
    std::vector<std::string> folders; // in the table's order
    std::vector<Exception> exceptions;
};

struct TableError {
    std::string message;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// A folder or file as the table writes it: relative, with "/" between parts, no "." or
// ".." parts and no slash at the end.
bool IsPlainPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') {
        return false;
    }
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    return true;
}

Table ReadTable(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw TableError{file.string() + ": cannot be read"};
    }
    Table table;
    int layer = 0;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        if (words[0] == "layer" && words.size() >= 2) {
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (!IsPlainPath(words[i])) {
                    throw TableError{where + "\"" + words[i] + "\" is not a folder of the project"};
                }
                if (!table.layerOf.emplace(words[i], layer).second) {
                    throw TableError{where + words[i] + " has a layer already"};
                }
                table.folders.push_back(words[i]);
            }
            ++layer;
        } else if (words[0] == "allow" && words.size() == 3 && IsPlainPath(words[1]) &&
                   IsPlainPath(words[2])) {
            table.exceptions.push_back({words[1], words[2], number});
        } else {
            throw TableError{where + R"(expected "layer FOLDER..." or "allow SOURCE HEADER")"};
        }
    }
    return table;
}

bool IsSource(const fs::path& path) {
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".cxx", ".c"};
    return extensions.count(path.extension().string()) != 0;
}

// The table's folder that holds a path relative to the root: the longest one that is a
// leading part of it, so that tools/gen_help is its own folder and not part of tools.
std::optional<std::string> FolderOf(const Table& table, const std::string& path) {
    std::optional<std::string> best;
    for (const std::string& folder : table.folders) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/' && (!best || folder.size() > best->size())) {
            best = folder;
        }
    }
    return best;
}

// The path relative to the root of a file below it; nothing for one outside it.
std::optional<std::string> Relative(const fs::path& root, const fs::path& file) {
    const fs::path relative = file.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return relative.generic_string();
}

struct Checker {
    fs::path root;
    Table table;
    int faults = 0;

    void Refuse(const std::string& source, int line, const std::string& text) {
        std::cerr << source << ":" << line << ": error: " << text << "\n";
        ++faults;
    }

    bool Allowed(const std::string& source, const std::string& header) {
        for (Exception& exception : table.exceptions) {
            if (exception.source == source && exception.header == header) {
                exception.used = true;
                return true;
            }
        }
        return false;
    }

    void CheckInclude(const std::string& source, const std::string& folder, int line,
                      const std::string& written) {
        const fs::path beside = (root / source).parent_path() / written;
        const fs::path fromRoot = root / written;
        std::error_code error;
        std::optional<std::string> header;
        if (fs::is_regular_file(beside, error)) {
            header = Relative(root, beside);
        } else if (fs::is_regular_file(fromRoot, error)) {
            header = Relative(root, fromRoot);
        } else {
            return; // generated, or a typing error that the compiler reports
        }
        if (!header) {
            return; // outside the project
        }
        const std::optional<std::string> target = FolderOf(table, *header);
        if (target == folder) {
            return;
        }
        std::string why;
        if (!target) {
            const std::string where = fs::path(*header).parent_path().generic_string();
            why = "is in " + (where.empty() ? std::string("the project's root") : where + "/") +
                  ", which has no layer in the table";
        } else if (table.layerOf.at(*target) == table.layerOf.at(folder)) {
            why = "is in " + *target + "/, on the layer of " + folder +
                  "/; folders side by side may not include each other";
        } else if (table.layerOf.at(*target) < table.layerOf.at(folder)) {
            why = "is in " + *target + "/, a layer above " + folder +
                  "/; an include may only point down";
        } else {
            return;
        }
        if (!Allowed(source, *header)) {
            const std::string named =
                "\"" + written + "\"" + (written == *header ? "" : " (" + *header + ")");
            Refuse(source, line, named + " " + why);
        }
    }

    void CheckFile(const std::string& source, const std::string& folder) {
        static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
        std::ifstream in(root / source);
        if (!in) {
            throw TableError{source + ": cannot be read"};
        }
        int number = 0;
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (std::regex_search(line, match, include)) {
                CheckInclude(source, folder, number, match[1].str());
            }
        }
    }

    void CheckAll() {
        std::set<std::string> sources;
        for (const std::string& folder : table.folders) {
            const fs::path path = root / folder;
            std::error_code error;
            if (!fs::is_directory(path, error)) {
                continue; // a folder the table already names but the tree does not hold yet
            }
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file() && IsSource(entry.path())) {
                    if (const auto relative = Relative(root, entry.path())) {
                        sources.insert(*relative);
                    }
                }
            }
        }
        // In name order, so that the report reads the same on every machine.
        for (const std::string& source : sources) {
            CheckFile(source, *FolderOf(table, source));
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::optional<fs::path> stamp;
    if (arguments.size() == 4 && arguments[2] == "--stamp") {
        stamp = arguments[3];
        arguments.resize(2);
    }
    if (arguments.size() != 2) {
        std::cerr << "usage: kalvoren-layer-check ROOT TABLE [--stamp FILE]\n";
        return 2;
    }
    try {
        Checker checker;
        checker.root = fs::absolute(arguments[0]).lexically_normal();
        checker.table = ReadTable(arguments[1]);
        if (stamp) {
            fs::remove(*stamp);
        }
        checker.CheckAll();
        for (const Exception& exception : checker.table.exceptions) {
            if (!exception.used) {
                std::cout << arguments[1] << ":" << exception.line << ": note: " << exception.source
                          << " no longer includes " << exception.header
                          << "; delete this exception\n";
            }
        }
        if (checker.faults != 0) {
            std::cerr << "kalvoren-layer-check: " << checker.faults
                      << (checker.faults == 1 ? " include does" : " includes do")
                      << " not point down the layers of " << arguments[1] << "\n";
            return 1;
        }
        if (stamp) {
            std::ofstream out(*stamp);
            out << "every include points down the layers\n";
            if (!out.flush()) {
                std::cerr << "kalvoren-layer-check: " << stamp->string() << ": cannot be written\n";
                return 2;
            }
        }
        return 0;
    } catch (const TableError& error) {
        std::cerr << "kalvoren-layer-check: " << error.message << "\n";
        return 2;
    } catch (const std::exception& error) {
        // A folder that cannot be walked, or no memory left.
        std::cerr << "kalvoren-layer-check: " << error.what() << "\n";
        return 2;
    }
}
