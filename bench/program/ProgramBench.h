#pragma once

// What the groups of veltra-bench's rows share: the inputs, the table's rows and figures, the set-up, and
// the timing of a key until the list is repainted. Each group of rows is a file of its own, named beside
// its function below; ProgramBench.cpp runs them in the order of its group table.

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/ProgramDriver.h"
#include "support/Wait.h"

namespace veltra::bench {

inline constexpr int kSmallList = 100000;
inline constexpr int kLargeList = 1000000;
inline constexpr int kEditedRow = 9;  // the 10th song
inline constexpr double kMiB = 1024.0 * 1024.0;

using test::FileSize;
using test::NowMs;
using test::Program;
using test::WriteBytes;
using namespace std::chrono_literals;

// A song's path as a music library names it, about 55 bytes; one in fifty holds a letter of the code
// page outside ASCII, so the file is ANSI text and not UTF-8.
std::string SongLine(std::size_t i);
std::vector<std::string> SongLines(std::size_t count);
// The lines from first on, each ended by CR LF.
std::string Joined(const std::vector<std::string>& lines, std::size_t first);
// The bytes as Latin-1 code units.
std::wstring Widen(const std::string& text);

double Median(std::vector<double> values);

// A row of the printed table.
struct Row {
    std::string what;
    std::string figure;
    std::string floor;
    std::string ratio;
    std::string goal;
    bool met;
};
std::string Ms(double ms);
std::string Ratio(double figure, double floor);
std::string Mb(double bytes);
// A line on stderr, as the groups go.
void Progress(const char* format, ...);

struct Setup {
    std::wstring work;     // with its trailing backslash
    std::wstring program;  // the copy in work
    std::wstring minimal;
    std::wstring handOff;
    int runs = 5;
};

// A std::vector erase of one element of the same list: the least any delete of the 10th song costs.
double EraseFloor(int runs);
// From the key until the list shows what done() waits for, painted; negative when it never did.
double KeyToRepaint(const Program& program, std::initializer_list<WORD> held, WORD vk,
                    const std::function<bool()>& done);
std::size_t WorkingSet(const Program& program);

// The groups of rows (the group table in ProgramBench.cpp runs them), each in the file named beside it.
void LoadRows(const Setup& setup, int count, int runs, std::vector<Row>& rows);     // LoadRows.cpp
void XspfLoadRow(const Setup& setup, std::vector<Row>& rows);                       // LoadRows.cpp
void EditRows(const Setup& setup, std::vector<Row>& rows, std::wstring& menuNote);  // EditRows.cpp
void KeyRows(const Setup& setup, std::vector<Row>& rows);                           // KeyRows.cpp
void FindRows(const Setup& setup, std::vector<Row>& rows);                          // FindRows.cpp
void DragRows(const Setup& setup, std::vector<Row>& rows);                          // DragRows.cpp
void SelectionRows(const Setup& setup, std::vector<Row>& rows);                     // SelectionRows.cpp
void SelectionModelRows(const Setup& setup, std::vector<Row>& rows);                // SelectionRows.cpp
void HandOffRow(const Setup& setup, std::vector<Row>& rows);                        // HandOffRow.cpp
void StartRow(const Setup& setup, std::vector<Row>& rows);                          // StartRow.cpp
void ArrangeRows(const Setup& setup, std::vector<Row>& rows);                       // ArrangeRows.cpp
void MissingRow(const Setup& setup, std::vector<Row>& rows);                        // ArrangeRows.cpp

}  // namespace veltra::bench
