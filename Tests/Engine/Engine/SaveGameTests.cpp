// Save slots: round trips of the game's property types, tolerance of changed records,
// refusal of malformed files, atomic writes and slot names that must stay in their folder.
#include "EngineTestTypes.h"
#include "Harness/EngineTestHarness.h"

#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// zlib's CRC-32, written independently of the engine's to pin the file format.
uint32 ReferenceCrc32(const uint8* Data, size_t Num)
{
    // The register starts with all bits set and is inverted at the end, so an empty input gives 0.
    uint32 Crc = 0xFFFFFFFFu;
    for (size_t Index = 0; Index < Num; ++Index)
    {
        Crc ^= Data[Index];
        for (int32 Bit = 0; Bit < 8; ++Bit)
        {
            // The bracketed subtraction gives all ones when the lowest bit is set and zero
            // otherwise. The polynomial is therefore mixed in only when a 1 is shifted out,
            // without a branch.
            Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
        }
    }
    return ~Crc;
}

// Reads the lowest byte first whatever the byte order of the machine, so 02 00 00 00 is 2. At + 3
// must lie inside the array.
uint32 ReadU32(const TArray<uint8>& Bytes, int32 At)
{
    // Each byte is widened to unsigned before shifting, because a high byte moved up by 24 bits
    // would not fit a signed int.
    return uint32(Bytes[At]) | uint32(Bytes[At + 1]) << 8 | uint32(Bytes[At + 2]) << 16 | uint32(Bytes[At + 3]) << 24;
}

// The counterpart of ReadU32. It overwrites four existing bytes and does not grow the array.
void WriteU32(TArray<uint8>& Bytes, int32 At, uint32 Value)
{
    for (int32 Byte = 0; Byte < 4; ++Byte)
    {
        Bytes[At + Byte] = uint8(Value >> (8 * Byte));
    }
}

// The last four bytes hold the checksum of all bytes before them. It has to be the final edit: any
// later change would be refused for its checksum and never reach the check a test is aiming at.
void Reseal(TArray<uint8>& Bytes)
{
    WriteU32(Bytes, Bytes.Num() - 4, ReferenceCrc32(Bytes.GetData(), size_t(Bytes.Num() - 4)));
}

// The same file with another class path in its header (and a valid checksum).
TArray<uint8> WithClassPath(const TArray<uint8>& Bytes, const char* ClassPath)
{
    // The path length is at byte 8 and the path itself starts at byte 12, without a terminator.
    const int32 OldLength = int32(ReadU32(Bytes, 8));
    const int32 NewLength = int32(std::char_traits<char>::length(ClassPath));
    TArray<uint8> Result;
    Result.Append(Bytes.GetData(), 8);
    // Makes room for the new length first, since WriteU32 only overwrites.
    Result.AddZeroed(4);
    WriteU32(Result, 8, uint32(NewLength));
    Result.Append(reinterpret_cast<const uint8*>(ClassPath), NewLength);
    // Copies all that follows the old path. An old length of 33, for example, puts the rest at
    // byte 45. The old checksum comes along as the last four bytes and is replaced by Reseal.
    Result.Append(Bytes.GetData() + 12 + OldLength, Bytes.Num() - 12 - OldLength);
    Reseal(Result);
    return Result;
}

std::string ReadAll(const FString& Path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string.
    std::ifstream Stream(Path.ToUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

void WriteAll(const FString& Path, const std::string& Contents)
{
    // The folder must already exist. The stream closes at the end of the function, so the contents
    // are on disk before the engine reads them.
    std::ofstream Stream(Path.ToUtf8(), std::ios::binary | std::ios::trunc);
    Stream << Contents;
}

class EngineSaveGame : public ::testing::Test
{
protected:
    // No map is started, so these tests show that saving and loading work without a world.
    void SetUp() override { ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8(); }

    // Rebuilds the path on disk by hand, which pins the folder and the extension as well as the
    // slot name.
    FString SlotFile(const TCHAR* Slot) const { return Harness.GetSavedDir() + TEXT("SaveGames/") + Slot + TEXT(".sav"); }

    UTestSaveRecord* MakeRecord() const
    {
        // Creates a new object on each call, so a test can alter one record without changing
        // another.
        UTestSaveRecord* Record = Cast<UTestSaveRecord>(UGameplayStatics::CreateSaveGameObject(UTestSaveRecord::StaticClass()));
        Record->MouseSensitivity = 2.75f;
        Record->bInvertY = true;
        Record->Difficulty = ETestDifficulty::Hard;
        Record->GraphicsQuality = -4;
        Record->bScreenShake = false;
        Record->Bindings = {FTestKey{FName(TEXT("W"))}, FTestKey{FName(TEXT("SpaceBar"))}, FTestKey{FName(TEXT("LeftMouseButton"))}};
        // The last key is not a known one. It has to come back by name and not be dropped or
        // replaced.
        Record->Keys = {EKeys::W, EKeys::LeftMouseButton, FKey(TEXT("NotAKey"))};
        // Covers zero, a negative number and the largest int32.
        Record->Ammo = {0, 12, -1, 2147483647};
        Record->SavedAt = FDateTime(2024, 3, 7, 9, 5, 0);
        // The two characters outside ASCII show whether text survives its encoding in the file.
        Record->Note = TEXT("Sector 4 \u00e9\u4e2d");
        Record->Spot = FVector(-1.5, 0.25, 1e9);
        // Set to something other than the constructor's 7, so a loaded 7 proves that this value
        // was never stored.
        Record->NotSaved = 99;
        return Record;
    }

    FEngineTestHarness Harness;
};
}

TEST_F(EngineSaveGame, EveryRecordPropertyTypeRoundTripsThroughASlot)
{
    UTestSaveRecord* Fresh = Cast<UTestSaveRecord>(UGameplayStatics::CreateSaveGameObject(UTestSaveRecord::StaticClass()));
    ASSERT_NE(Fresh, nullptr);
    EXPECT_FLOAT_EQ(Fresh->MouseSensitivity, 1.0f) << "constructor defaults";
    // A null class gives a null object.
    EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(nullptr), nullptr);

    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Settings"), 0));
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeRecord(), TEXT("Settings"), 0));
    EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("Settings"), 0));
    EXPECT_TRUE(FPaths::FileExists(SlotFile(TEXT("Settings"))));

    UTestSaveRecord* Loaded = Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot(TEXT("Settings"), 0));
    ASSERT_NE(Loaded, nullptr);
    // Compared exactly: 2.75 has an exact float form, so storing it must not change it.
    EXPECT_EQ(Loaded->MouseSensitivity, 2.75f);
    EXPECT_TRUE(Loaded->bInvertY);
    EXPECT_EQ(Loaded->Difficulty, ETestDifficulty::Hard);
    EXPECT_EQ(Loaded->GraphicsQuality, -4);
    EXPECT_FALSE(Loaded->bScreenShake);
    EXPECT_EQ(Loaded->Bindings, (TArray<FTestKey>{FTestKey{FName(TEXT("W"))}, FTestKey{FName(TEXT("SpaceBar"))},
                                                  FTestKey{FName(TEXT("LeftMouseButton"))}}));
    EXPECT_EQ(Loaded->Keys, (TArray<FKey>{EKeys::W, EKeys::LeftMouseButton, FKey(TEXT("NotAKey"))}));
    EXPECT_EQ(Loaded->Ammo, (TArray<int32>{0, 12, -1, 2147483647}));
    EXPECT_EQ(Loaded->SavedAt, FDateTime(2024, 3, 7, 9, 5, 0));
    // The case-sensitive comparison would reveal a change of letter case.
    EXPECT_TRUE(Loaded->Note.Equals(TEXT("Sector 4 \u00e9\u4e2d"), ESearchCase::CaseSensitive));
    EXPECT_EQ(Loaded->Spot, FVector(-1.5, 0.25, 1e9));
    EXPECT_EQ(Loaded->NotSaved, 7) << "transient properties are not stored";

    // Empty arrays replace non-empty defaults; a second save replaces the first.
    UTestSaveRecord* Emptied = MakeRecord();
    // Both arrays are filled by MakeRecord and then emptied, so a loader that skipped empty
    // arrays, or a save that left old contents behind, would show here.
    Emptied->Ammo.Reset();
    Emptied->Bindings.Reset();
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Emptied, TEXT("Settings"), 0));
    Loaded = Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot(TEXT("Settings"), 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Ammo.Num(), 0);
    EXPECT_EQ(Loaded->Bindings.Num(), 0);

    // A slot holding another record class loads as that class.
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(UGameplayStatics::CreateSaveGameObject(UTestSaveOther::StaticClass()),
                                                 TEXT("Settings"), 0));
    // The class comes from the file and not from the caller, so the Cast below is what tells a
    // caller that the slot holds a different record.
    USaveGame* Other = UGameplayStatics::LoadGameFromSlot(TEXT("Settings"), 0);
    ASSERT_NE(Other, nullptr);
    EXPECT_EQ(Other->GetClass(), UTestSaveOther::StaticClass());
    EXPECT_EQ(Cast<UTestSaveRecord>(Other), nullptr);

    EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(TEXT("Settings"), 0));
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("Settings"), 0));
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Settings"), 0), nullptr);
    // The first delete removed the file, so a second one has nothing to delete and reports false.
    EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(TEXT("Settings"), 0));
}

TEST_F(EngineSaveGame, MissingPropertiesKeepDefaultsAndUnknownOrMistypedOnesAreSkipped)
{
    // UTestSaveOther stores GraphicsQuality as int32 (same type), MouseSensitivity as int32,
    // Difficulty as a string and Ammo as floats (other types), OnlyHere (unknown to the record).
    UTestSaveOther* Written = Cast<UTestSaveOther>(UGameplayStatics::CreateSaveGameObject(UTestSaveOther::StaticClass()));
    Written->GraphicsQuality = 0;
    Written->Ammo = {1.5f};
    TArray<uint8> Bytes;
    // Saving to memory gives the same bytes to edit without going through a slot.
    ASSERT_TRUE(UGameplayStatics::SaveGameToMemory(Written, Bytes));

    // Swapping the class path makes the loader apply the properties of one class to an object of
    // another. One array goes in with a single float and must not turn into an int32 element.
    UTestSaveRecord* Loaded = Cast<UTestSaveRecord>(
        UGameplayStatics::LoadGameFromMemory(WithClassPath(Bytes, "/Script/EngineTests.TestSaveRecord")));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GraphicsQuality, 0) << "matching name and type is read";
    EXPECT_FLOAT_EQ(Loaded->MouseSensitivity, 1.0f) << "mistyped: default";
    EXPECT_EQ(Loaded->Difficulty, ETestDifficulty::Normal) << "mistyped: default";
    EXPECT_EQ(Loaded->Ammo.Num(), 0) << "array of another element type: default";
    EXPECT_TRUE(Loaded->bScreenShake) << "missing: default";
    EXPECT_EQ(Loaded->SavedAt, FDateTime()) << "missing: default";
    EXPECT_EQ(Loaded->Note, TEXT("default"));
}

TEST_F(EngineSaveGame, MalformedFilesLoadAsNull)
{
    TArray<uint8> Good;
    ASSERT_TRUE(UGameplayStatics::SaveGameToMemory(MakeRecord(), Good));
    ASSERT_NE(UGameplayStatics::LoadGameFromMemory(Good), nullptr);
    // Checked against the independent implementation, so a change to the engine's checksum fails
    // here even if its own saving and loading still agree.
    EXPECT_EQ(ReadU32(Good, Good.Num() - 4), ReferenceCrc32(Good.GetData(), size_t(Good.Num() - 4)))
        << "the checksum is a standard CRC-32 of the rest";

    // Tries each shorter length from 0 up to one byte less than the whole.
    for (int32 Length = 0; Length < Good.Num(); ++Length)
    {
        TArray<uint8> Truncated(Good.GetData(), Length);
        EXPECT_EQ(UGameplayStatics::LoadGameFromMemory(Truncated), nullptr) << "truncated to " << Length;
    }
    for (int32 Byte = 0; Byte < Good.Num(); ++Byte)
    {
        TArray<uint8> Flipped = Good;
        // The flipped bit moves with the byte index, so byte 10 has bit 2 changed and eight bytes
        // in a row cover all bit positions. The checksum bytes get their turn too.
        Flipped[Byte] ^= uint8(1u << (Byte % 8));
        EXPECT_EQ(UGameplayStatics::LoadGameFromMemory(Flipped), nullptr) << "bit flipped in byte " << Byte;
    }

    const char* ForeignClasses[] = {
        "/Script/EngineTests.NoSuchRecord",       // unknown
        "/Script/EngineTests.TestTickActor",      // not a save game
        "/Script/Engine.GameUserSettings",        // not a save game
        "/Script/EngineTests.TestKey",            // a struct
        "",                                       // empty
    };
    for (const char* ClassPath : ForeignClasses)
    {
        // WithClassPath reseals the file, so the refusal has to come from the class and not from
        // the checksum.
        EXPECT_EQ(UGameplayStatics::LoadGameFromMemory(WithClassPath(Good, ClassPath)), nullptr) << ClassPath;
    }

    // Broken insides behind a valid checksum: an unsupported version, trailing bytes, a
    // property count or size that runs past the end.
    TArray<uint8> NewerVersion = Good;
    // The version number is at byte 4.
    WriteU32(NewerVersion, 4, 2);
    Reseal(NewerVersion);
    EXPECT_EQ(UGameplayStatics::LoadGameFromMemory(NewerVersion), nullptr);

    TArray<uint8> Trailing = Good;
    // The extra byte goes in just before the checksum, so after resealing it counts as content
    // that no property accounts for.
    Trailing.Insert(uint8(0), Trailing.Num() - 4);
    Reseal(Trailing);
    EXPECT_EQ(UGameplayStatics::LoadGameFromMemory(Trailing), nullptr);

    // The property count follows directly after the class path.
    const int32 CountAt = 12 + int32(ReadU32(Good, 8));
    TArray<uint8> HugeCount = Good;
    // The largest positive int32, so a check for negative counts alone would let it through.
    WriteU32(HugeCount, CountAt, 0x7FFFFFFFu);
    Reseal(HugeCount);
    EXPECT_EQ(UGameplayStatics::LoadGameFromMemory(HugeCount), nullptr);

    // A property starts with a name length and a name, followed by a type length and a type, and
    // then its size. With CountAt 46 and a name of 16 bytes the type length is at 70, and a type
    // of 5 bytes puts the size at 79.
    const int32 FirstNameLength = int32(ReadU32(Good, CountAt + 4));
    const int32 FirstTypeAt = CountAt + 8 + FirstNameLength;
    const int32 FirstSizeAt = FirstTypeAt + 4 + int32(ReadU32(Good, FirstTypeAt));
    TArray<uint8> HugeSize = Good;
    // Added to an offset in 32 bits this would wrap around: 100 would become 84 and look as if it
    // were inside the file.
    WriteU32(HugeSize, FirstSizeAt, 0xFFFFFFF0u);
    Reseal(HugeSize);
    EXPECT_EQ(UGameplayStatics::LoadGameFromMemory(HugeSize), nullptr);

    // On disk: a file that exists but cannot be read still "exists".
    ASSERT_TRUE(FPaths::MakeDirectory(Harness.GetSavedDir() + TEXT("SaveGames"), true));
    // The file is written by hand, which is why the folder had to be made first.
    WriteAll(SlotFile(TEXT("Junk")), "not a save game at all");
    EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("Junk"), 0));
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Junk"), 0), nullptr);
    // An empty file is the shortest broken case, here read from disk and not from memory.
    WriteAll(SlotFile(TEXT("Empty")), "");
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("Empty"), 0), nullptr);
}

TEST_F(EngineSaveGame, AnInterruptedSaveLeavesTheOldFileIntact)
{
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeRecord(), TEXT("Progress"), 0));
    const std::string Before = ReadAll(SlotFile(TEXT("Progress")));
    // A save is written under this name beside the slot file before it takes the slot's place.
    const FString Temporary = SlotFile(TEXT("Progress")) + TEXT(".tmp");

    // A crash mid-write left a half-written temporary file: the slot still loads the old one,
    // and the next save goes through.
    WriteAll(Temporary, Before.substr(0, Before.size() / 2));
    // The leftover is not mistaken for the slot, because loading reads only the final name.
    ASSERT_NE(UGameplayStatics::LoadGameFromSlot(TEXT("Progress"), 0), nullptr);
    UTestSaveRecord* Second = MakeRecord();
    // GraphicsQuality marks which save a loaded record came from: -4 for the first, then 1 and 2.
    Second->GraphicsQuality = 1;
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Second, TEXT("Progress"), 0));
    // The stale leftover was replaced and then used up by the successful save.
    EXPECT_FALSE(FPaths::FileExists(Temporary));
    UTestSaveRecord* Loaded = Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot(TEXT("Progress"), 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GraphicsQuality, 1);
    const std::string AfterSecond = ReadAll(SlotFile(TEXT("Progress")));

    // The temporary file cannot be written: the save fails and the slot keeps its contents.
    ASSERT_TRUE(FPaths::MakeDirectory(Temporary));
    UTestSaveRecord* Third = MakeRecord();
    Third->GraphicsQuality = 2;
    // A directory now occupies the temporary name, so it cannot be opened as a file. The failure
    // comes before the slot file is touched.
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Third, TEXT("Progress"), 0));
    // Comparing the bytes is stricter than loading, since it would also reveal a rewrite with
    // equal values.
    EXPECT_EQ(ReadAll(SlotFile(TEXT("Progress"))), AfterSecond);
    Loaded = Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot(TEXT("Progress"), 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GraphicsQuality, 1);
}

TEST_F(EngineSaveGame, SlotNamesCannotLeaveTheSaveGamesFolder)
{
    UTestSaveRecord* Record = MakeRecord();
    ASSERT_TRUE(FPaths::MakeDirectory(Harness.GetSavedDir() + TEXT("SaveGames"), true));
    // This file sits one level above SaveGames, just where the name "../Outside" would lead.
    WriteAll(Harness.GetSavedDir() + TEXT("Outside.sav"), "x");

    // The name with the zero character is built with an explicit length, since a plain literal
    // would end at the first letter. The last name has 129 characters, one more than the longest
    // accepted below.
    const FString Refused[] = {
        TEXT(""),
        TEXT(".."),
        TEXT("../Outside"),
        TEXT("..\\Outside"),
        TEXT("a/b"),
        TEXT("/tmp/abs"),
        TEXT("x..y"),
        FString(3, u"a\0b"),
        TEXT("tab\there"),
        TEXT("new\nline"),
        TEXT("colon:name"),
        TEXT("caf\u00e9"),
        FString::ChrN(129, u'a'),
    };
    for (const FString& Slot : Refused)
    {
        EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Record, Slot, 0)) << Slot.ToUtf8();
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << Slot.ToUtf8();
        // For "../Outside" the target does exist, so false here means that the name was refused
        // and not that nothing was found.
        EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0)) << Slot.ToUtf8();
        EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(Slot, 0)) << Slot.ToUtf8();
    }
    EXPECT_TRUE(FPaths::FileExists(Harness.GetSavedDir() + TEXT("Outside.sav"))) << "nothing outside was touched";

    // Spaces, hyphens, underscores and single dots are allowed, and 128 characters is the longest
    // name that passes.
    const FString Accepted[] = {TEXT("ZandrelSettings"), TEXT("Slot 1"), TEXT("a-b_c.d"), FString::ChrN(128, u'z')};
    for (const FString& Slot : Accepted)
    {
        EXPECT_TRUE(UGameplayStatics::SaveGameToSlot(Record, Slot, 0)) << Slot.ToUtf8();
        EXPECT_NE(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << Slot.ToUtf8();
    }
    std::error_code Error;
    // Walks the whole saved folder, so a file that had slipped into another place under it would
    // be found. With an error code passed in, a folder that cannot be opened does not throw.
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Harness.GetSavedDir().ToUtf8(), Error))
    {
        const std::string Parent = Entry.path().parent_path().filename().string();
        // Outside.sav is the one file the test put elsewhere itself. The others must lie directly
        // in SaveGames, so a nested folder would fail as well.
        if (Entry.is_regular_file() && Entry.path().filename() != "Outside.sav")
        {
            EXPECT_EQ(Parent, "SaveGames") << Entry.path();
        }
    }
}
