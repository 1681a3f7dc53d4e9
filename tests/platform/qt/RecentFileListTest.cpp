/*
 * Tests RecentFileList, a list of file paths capped at a capacity and kept newest first. Adding a
 * path already present moves it to the front, and paths are made absolute with ".." resolved.
 * Entries round-trip through a ProfileStore section as numbered File keys, and the menu text
 * numbers, shortens and escapes each path.
 */
#include "platform/qt/RecentFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ProfileStore;
using platform::RecentFileList;
using Entries = std::vector<std::string>;

TEST(RecentFileList, NewestFirstWithoutRepeatsUpToItsCapacity) {
    RecentFileList list(4);
    // With capacity 4: after 1, 2, 3 the list is 3, 2, 1. Re-adding 1 moves it to the front (1, 3,
    // 2), then 4 gives 4, 1, 3, 2, and 5 drops the oldest, 2, leaving 5, 4, 1, 3.
    for (const char* path : {"/d/1.rta", "/d/2.rta", "/d/3.rta", "/d/1.rta", "/d/4.rta", "/d/5.rta"}) list.add(path);
    EXPECT_EQ(list.entries(), (Entries{"/d/5.rta", "/d/4.rta", "/d/1.rta", "/d/3.rta"}));
    // Indices count from the newest entry, so index 1 removes /d/4.rta.
    list.remove(1);
    list.remove(9);  // no such entry: nothing happens
    EXPECT_EQ(list.entries(), (Entries{"/d/5.rta", "/d/1.rta", "/d/3.rta"}));
}

TEST(RecentFileList, KeepsAbsolutePaths) {
    RecentFileList list(4);
    list.add("/d/x/../Lab.rta");
    list.add("relative.rta");
    ASSERT_EQ(list.entries().size(), 2u);
    // ".." is resolved, so /d/x/../Lab.rta is stored as /d/Lab.rta. The relative path is checked
    // only for its leading slash.
    EXPECT_EQ(list.entries()[1], "/d/Lab.rta");
    EXPECT_EQ(list.entries()[0].front(), '/');
}

TEST(RecentFileList, RoundTripsThroughTheSettingsSection) {
    RecentFileList list(4);
    list.add("/d/old.rta");
    list.add("/d/new.rta");
    ProfileStore profile;
    list.save(profile);
    // File1 holds the newest entry, and loading into a fresh list below rebuilds the same order.
    EXPECT_EQ(profile.readString("Recent File List", "File1", ""), "/d/new.rta");
    EXPECT_EQ(profile.readString("Recent File List", "File2", ""), "/d/old.rta");
    EXPECT_FALSE(profile.readString("Recent File List", "File3"));  // unused slots add nothing

    RecentFileList again(4);
    again.load(profile);
    EXPECT_EQ(again.entries(), list.entries());
}

TEST(RecentFileList, LoadSkipsEmptyAndRepeatedEntriesAndSaveClearsDroppedOnes) {
    ProfileStore profile = ProfileStore::fromText(
        "[Recent File List]\r\nFile1=/d/a.rta\r\nFile2=\r\nFile3=/d/a.rta\r\nFile4=/d/b.rta\r\n");
    RecentFileList list(4);
    list.load(profile);
    // The empty File2 and the repeat in File3 are skipped, leaving two entries.
    EXPECT_EQ(list.entries(), (Entries{"/d/a.rta", "/d/b.rta"}));
    list.save(profile);
    // Saving rewrites the slots from File1 and sets the old File3 and File4 to empty values, so
    // they read as "" rather than the "?" default.
    EXPECT_EQ(profile.readString("Recent File List", "File2", "?"), "/d/b.rta");
    EXPECT_EQ(profile.readString("Recent File List", "File3", "?"), "");
    EXPECT_EQ(profile.readString("Recent File List", "File4", "?"), "");
}

TEST(RecentFileList, MenuTextNumbersShortensAndEscapes) {
    RecentFileList list(4);
    list.add("/home/me/measurements/2024/customer projects/Speakers/Lab.rta");
    list.add("/d/R&D.rta");
    list.add("/d/Lab.rta");
    // Numbers start at 1 with "&" before them, and a literal "&" in a path is doubled. The long
    // path keeps its first folder and its last folder and file name, with "..." between them.
    EXPECT_EQ(list.menuText(0), "&1 /d/Lab.rta");
    EXPECT_EQ(list.menuText(1), "&2 /d/R&&D.rta");
    EXPECT_EQ(list.menuText(2), "&3 /home/.../Speakers/Lab.rta");
}
