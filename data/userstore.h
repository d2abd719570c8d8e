// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store in which an older version of the program kept its
// settings: values addressed by application, section and key. The program only reads
// it and deletes from it. The window supplies a store on top of QSettings; the
// in-memory store below serves tests and the headless tools.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class UserStore {
  public:
    virtual ~UserStore() = default;

    // The value, or def when the application, section or key is missing.
    virtual std::string read(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& def) const = 0;

    // Removes one section of an application, or the application with all its sections.
    // Removing what is not there does nothing.
    virtual void deleteSection(const std::string& app, const std::string& section) = 0;
    virtual void deleteApplication(const std::string& app) = 0;
};

class MemoryUserStore : public UserStore {
  public:
    void write(const std::string& app, const std::string& section, const std::string& key, std::string value) {
        entries_[app][section][key] = std::move(value);
    }

    std::string read(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& def) const override {
        return value(app, section, key).value_or(def);
    }

    void deleteSection(const std::string& app, const std::string& section) override {
        deletions.push_back("section " + app + "/" + section);
        auto a = entries_.find(app);
        if (a == entries_.end()) return;
        a->second.erase(section);
        if (a->second.empty()) entries_.erase(a);
    }

    void deleteApplication(const std::string& app) override {
        deletions.push_back("application " + app);
        entries_.erase(app);
    }

    std::optional<std::string> value(const std::string& app, const std::string& section, const std::string& key) const {
        auto a = entries_.find(app);
        if (a == entries_.end()) return std::nullopt;
        auto s = a->second.find(section);
        if (s == a->second.end()) return std::nullopt;
        auto k = s->second.find(key);
        if (k == s->second.end()) return std::nullopt;
        return k->second;
    }

    bool empty() const { return entries_.empty(); }

    // Every deletion asked for, in order ("section APP/SECTION" or "application APP").
    std::vector<std::string> deletions;

  private:
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> entries_;
};

} // namespace tv
