// The moving-load beam solver: a continuous beam on up to 21 supports, solved by the
// stiffness method at every position of an axle train stepped along it, reporting the
// envelopes of moment, shear and support reaction at the result points.
//
// The engine writes "ZELKOR.INP" into the temporary-files folder and runs the solver on
// it, which writes "ZELKOR.OUT" there (the engine takes the output's text from the run
// rather than reading the file back); success or failure travels only as the error code
// in the output's second record (0 done, 99 a mechanism or a matrix that is not positive
// definite, 88 a model the solver cannot analyse or a failed equilibrium self-check).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace orvex {

// The solver on the files of `folder`: reads "ZELKOR.INP", writes "ZELKOR.OUT" (any
// letter case of either name is found). Returns the error code written to the output.
// An input that is missing or holds a record that cannot be read throws (FileOpenError,
// RecordError) and so does an output that cannot be written (FileOpenError,
// FileWriteError); then no output file is left in the folder, not even one of an
// earlier run, so the caller never mistakes an old envelope for this one.
int RunZelkorIn(const std::filesystem::path& folder);

// The solver's output: the error code it carries and the file's whole text.
struct SolverOutput {
    int code = 0;
    std::string text;
};

// The solver on `input`, the text the caller has just written to "ZELKOR.INP" in
// `folder` and still holds: the same run as RunZelkorIn without reading the input back.
// The output is written to "ZELKOR.OUT" as ever, and returned so that the caller need
// not read it back either. Throws as RunZelkorIn does, leaving no output file.
SolverOutput RunZelkorOn(const std::filesystem::path& folder, const std::string& input);

// The solver on the temporary-files folder of the program's settings. Never throws:
// when the run fails before its output is complete, no "ZELKOR.OUT" is left behind,
// which the engine reports as a missing solver output.
void RunZELKOR();

// Test and benchmark hook: when set, called with every input the solver is handed by
// RunZelkorOn (every solver run of the engine).
void SetSolverInputObserver(std::function<void(const std::string&)> observer);

// Exchanges two values (numbers or texts): afterwards a holds what b held and b what a held.
template <class T>
void SwapValues(T& a, T& b)
{
    T held = std::move(a);
    a = std::move(b);
    b = std::move(held);
}

} // namespace orvex
