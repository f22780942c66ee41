#pragma once
// Thrown through a runtime thread when the program ends abnormally and the process is to survive
// (tests). Application code must let it pass.

#include <exception>

class ProgramAborted : public std::exception
{
public:
    explicit ProgramAborted(int exitCode) : m_exitCode(exitCode) {}
    int exitCode() const { return m_exitCode; }
    const char* what() const noexcept override { return "program aborted"; }

private:
    int m_exitCode;
};
