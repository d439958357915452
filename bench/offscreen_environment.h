// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The environment for a benchmark's child process: this process's own, with Qt's platform
// set to offscreen. Data() is the array posix_spawn takes; it lives as long as the object.

#include <unistd.h> // environ

#include <string>
#include <vector>

class OffscreenEnvironment {
public:
    OffscreenEnvironment() : m_strings{"QT_QPA_PLATFORM=offscreen"} {
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) {
                m_strings.emplace_back(*e);
            }
        }
        m_pointers.reserve(m_strings.size() + 1);
        for (std::string& s : m_strings) {
            m_pointers.push_back(s.data());
        }
        m_pointers.push_back(nullptr);
    }
    OffscreenEnvironment(const OffscreenEnvironment&) = delete;
    OffscreenEnvironment& operator=(const OffscreenEnvironment&) = delete;

    char** Data() { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char*> m_pointers;
};
