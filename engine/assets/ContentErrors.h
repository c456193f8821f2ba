#pragma once
#include <string>
#include <vector>

namespace engine {

// Content problems, each naming the file and the field. Only the first
// kMaxReported are kept: one broken file can make millions, and the rest add
// nothing but a count ("... and 9950 more content errors left out").
class ContentErrors {
public:
    static constexpr size_t kMaxReported = 50;

    struct Error {
        std::string file;
        std::string field;
        std::string message;
        std::string ToString() const;
    };
    void Add(std::string file, std::string field, std::string message) {
        ++total;
        if (errors.size() < kMaxReported) errors.push_back({std::move(file), std::move(field), std::move(message)});
    }
    // Adds `other`'s errors as found in `file`, their fields under `path`
    // (checks written per asset name their own asset, not the file).
    void AddFrom(const ContentErrors& other, const std::string& file, const std::string& path);
    bool Empty() const { return total == 0; }
    // Every error added, kept or not.
    size_t Count() const { return total; }
    // The errors kept, in the order added.
    const std::vector<Error>& All() const { return errors; }
    size_t Omitted() const { return total - errors.size(); }
    bool Contains(const std::string& text) const;
    // One line per kept error, then the count of the rest when any were left out.
    std::string ToString() const;
    // Writes the same lines to the log as errors.
    void LogAll() const;

private:
    std::vector<Error> errors;
    size_t total = 0;
};

}  // namespace engine
