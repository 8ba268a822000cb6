// The command table's rows: one per id, and keys that Qt reads as the accelerator they name.
#include "shell/CommandTable.h"

#include <QKeySequence>
#include <QString>

#include <gtest/gtest.h>

#include <set>

namespace {

using TSLY::Presentation::Commands::Command;
using TSLY::Presentation::Commands::CommandTable;
using TSLY::Presentation::Commands::FindCommand;

TEST(CommandTable, EachIdHasOneRowAndKeysThatQtReads) {
    std::set<int> ids;
    for (const Command& command : CommandTable()) {
        // A second row of an id would never be found: the first one answers.
        EXPECT_TRUE(ids.insert(command.id).second) << command.id;
        EXPECT_EQ(FindCommand(command.id), &command);
        if (*command.keys) {
            const QKeySequence keys(QString::fromUtf8(command.keys));
            EXPECT_EQ(keys.count(), 1) << command.keys;
            EXPECT_EQ(keys.toString(), QString::fromUtf8(command.keys)) << command.id;
        }
        // A picture always has our own drawing to fall back on.
        if (command.picture.themeName) {
            EXPECT_NE(command.picture.bundled, nullptr) << command.id;
        }
    }
    EXPECT_EQ(FindCommand(-5), nullptr);
}

} // namespace
