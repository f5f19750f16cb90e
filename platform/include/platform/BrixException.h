#pragma once

#include <stdexcept>
#include <string>

// The runtime error that the tip layers' label drawing and the route map's
// picture loading throw. Its message is a Shift-JIS text, handed on as it is.
class brix_exception : public std::runtime_error {
public:
    explicit brix_exception(const std::string& message) : std::runtime_error(message) {}
    explicit brix_exception(const char* message) : std::runtime_error(message) {}
};
