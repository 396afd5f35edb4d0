#pragma once

// xadrelo-calc's commands as one table, as small build tools keep their
// subcommands: each row an option the shell reads, with its value, the
// function it runs, its form in the usage and its paragraph of the help.
// The usage and the help are made from the table; main only reads the
// arguments and looks the command up.

#include "cli/arguments.h"

#include <span>
#include <string>
#include <string_view>

namespace xadrelo::cli {

// How an option stands among the others.
enum class Role {
    Calculation, // one calculation: of the arguments, a batch, a file, a period
    Report,      // another report of the file --trf names, in place of its ratings
    Rule,        // picks the rule a calculation follows
    Setting,     // tunes a calculation or a list command
    ListCommand, // asks the database of FIDE's lists, and stands alone
    Answer,      // answers whatever else is given
};

struct Command {
    Option option = Option::Count; // the row's place in the table
    std::string_view name = {};    // "--trf"; empty for the ratings given as arguments
    std::string_view alias = {};   // "-h"
    // What its value is, as "--trf pede o nome de um arquivo" says; empty for
    // an option that takes none.
    std::string_view value = {};
    // Whether the value reads, for a value refused as soon as it is met.
    bool (*reads)(std::string_view value) = nullptr;
    Role role = Role::Setting;
    // The refusal when another option with the same words is given too;
    // empty for an option that excludes none.
    std::string_view excludes = {};
    // Its rules of use beyond the reading; raises UsageError.
    void (*check)(const Arguments &arguments) = nullptr;
    // What it does, and the exit status; nullptr for an option that only
    // tunes another.
    int (*run)(const Arguments &arguments) = nullptr;
    std::string_view usage = {}; // its form in the usage, after the program's name
    bool usageShares = false;    // on the usage's line before, after " | "
    std::string_view help = {};  // its paragraph of the help, whole lines
};

std::span<const Command> commands();
const Command &command(Option option);

// The command the arguments ask for, once its rules of use are checked:
// --help or --version whatever else is given, a list command standing alone,
// a report of the --trf file, else one calculation. Raises UsageError.
const Command &commandFor(const Arguments &arguments);

// "uso: " and a line for each form of use.
std::string usageText();
// What follows the usage in --help.
std::string helpText();

} // namespace xadrelo::cli
