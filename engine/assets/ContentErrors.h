#pragma once
#include <string>
#include <vector>

namespace engine {

// Content problems, each naming the file and the field.
class ContentErrors {
public:
    struct Error {
        std::string file;
        std::string field;
        std::string message;
        std::string ToString() const;
    };
    void Add(std::string file, std::string field, std::string message) {
        errors.push_back({std::move(file), std::move(field), std::move(message)});
    }
    bool Empty() const { return errors.empty(); }
    size_t Count() const { return errors.size(); }
    const std::vector<Error>& All() const { return errors; }
    bool Contains(const std::string& text) const;
    std::string ToString() const;
    // Writes every error to the log.
    void LogAll() const;

private:
    std::vector<Error> errors;
};

}  // namespace engine
