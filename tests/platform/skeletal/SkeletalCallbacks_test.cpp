// The skeletal layer's callbacks: whole-file reads, and atlas pages that borrow
// their texture from the data library without taking it over.
#include "platform/skeletal/SkeletalCallbacks.h"

#include "core/data/DataLibrary.h"
#include "core/base/Global.h"
#include "novel/characters/SpineExpression.h"
#include "platform/skeletal/SkeletalAtlas.h"
#include "present/images/BirchBitmap.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SkeletalCallbacks, ReadFileGivesEveryByteAndItsLength)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("skeleton.atlas", std::string("page\0one", 8));
    int tLength = -1;
    char* tBytes = _spUtil_readFile(tPath.c_str(), &tLength);
    ASSERT_NE(tBytes, nullptr);
    EXPECT_EQ(std::string(tBytes, tLength), std::string("page\0one", 8));
    free(tBytes);

    tLength = -1;
    EXPECT_EQ(_spUtil_readFile(tDir.File("missing.atlas").c_str(), &tLength), nullptr);
    EXPECT_EQ(tLength, 0);
    EXPECT_EQ(_spUtil_readFile(tDir.Path().c_str(), &tLength), nullptr); // a folder
}

TEST(SkeletalCallbacks, AtlasPagesBorrowTheExpressionsImage)
{
    ktest::ValueGuard<DataLibrary*> tLibraryGuard(Global::Shared()->gDataLibrary);
    ktest::ValueGuard<char*> tPathGuard(SpineExpression::xLoadPath);
    DataLibrary tLibrary;
    Global::Shared()->gDataLibrary = &tLibrary;
    tLibrary.AddPath("Root/Images/Portraits/Mira/");
    auto* tBitmap = new BirchBitmap();
    tBitmap->SetSizes(64, 32);
    ASSERT_TRUE(tLibrary.RegisterPointer("Root/Images/Portraits/Mira/Smile", tBitmap, BirchBitmap::DeleteThis));

    // No load path, or one naming nothing: the page stays as it was.
    spAtlasPage tPage;
    SpineExpression::xLoadPath = nullptr;
    _spAtlasPage_createTexture(&tPage, "ignored.png");
    EXPECT_EQ(tPage.rendererObject, nullptr);
    char tMissing[] = "Root/Images/Portraits/Mira/Frown";
    SpineExpression::xLoadPath = tMissing;
    {
        ktest::StderrCapture tQuiet;
        _spAtlasPage_createTexture(&tPage, "ignored.png");
    }
    EXPECT_EQ(tPage.rendererObject, nullptr);
    EXPECT_EQ(tPage.width, 0);

    char tFound[] = "Root/Images/Portraits/Mira/Smile";
    SpineExpression::xLoadPath = tFound;
    _spAtlasPage_createTexture(&tPage, "ignored.png");
    EXPECT_EQ(tPage.rendererObject, tBitmap);
    EXPECT_EQ(tPage.width, 64);
    EXPECT_EQ(tPage.height, 32);

    // Disposing lets go of the page's reference; the library still owns the image.
    _spAtlasPage_disposeTexture(&tPage);
    EXPECT_EQ(tPage.rendererObject, nullptr);
    EXPECT_EQ(tLibrary.GetEntry("Root/Images/Portraits/Mira/Smile"), tBitmap);
    _spAtlasPage_disposeTexture(nullptr);
}

} // namespace
