/*
 * Checks that an attribute acts either as a stored value or as a getter run on read. The first
 * test covers unset and constant attributes, the second walks through the ways to bind a getter
 * and what remains once its owner dies, and the third compares attributes. Two small sources
 * supply the getters, one owned by shared pointers and one plain.
 */
#include "Misc/Attribute.h"
#include "Misc/Optional.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct FSource : TSharedFromThis<FSource>
{
    float GetValue() const { return Value; }
    std::string GetLabel() const { return "label" + std::to_string(Reads++); }
    float Value = 1.5f;
    // Goes up on each GetLabel call, so the label text shows how many times the getter really ran.
    // It is mutable because the getter is const.
    mutable int32 Reads = 0;
};

struct FPlainSource
{
    float GetValue() const { return 8.0f; }
};
}

TEST(Attribute, UnboundAttributeHoldsItsValueOrFallsBackToTheDefault)
{
    TAttribute<float> Unset;
    EXPECT_FALSE(Unset.IsSet());
    EXPECT_FALSE(Unset.IsBound());
    EXPECT_EQ(Unset.Get(), 0.0f);
    EXPECT_EQ(Unset.Get(4.0f), 4.0f);

    TAttribute<float> Value = 2.5f;
    EXPECT_TRUE(Value.IsSet());
    EXPECT_FALSE(Value.IsBound());
    EXPECT_EQ(Value.Get(4.0f), 2.5f);

    TAttribute<std::string> Text = "hello";
    EXPECT_EQ(Text.Get(), "hello");

    TAttribute<TOptional<float>> Optional = 0.25f;
    ASSERT_TRUE(Optional.Get().IsSet());
    EXPECT_EQ(Optional.Get().GetValue(), 0.25f);

    TAttribute<bool> Flag = false;
    EXPECT_TRUE(Flag.IsSet());
    // False is a stored value like any other, so the fallback of true must not replace it.
    EXPECT_FALSE(Flag.Get(true));
}

TEST(Attribute, BoundAttributeCallsItsGetterOnEveryRead)
{
    TSharedPtr<FSource> Source = MakeShared<FSource>();
    TAttribute<std::string> Label = TAttribute<std::string>::CreateSP(Source.Get(), &FSource::GetLabel);
    EXPECT_TRUE(Label.IsBound());
    EXPECT_EQ(Label.Get(), "label0");
    // The fallback is ignored while a getter is bound. This is the second read, so the label moves
    // from 0 to 1.
    EXPECT_EQ(Label.Get("unused"), "label1");

    TAttribute<float> FromMember(Source.Get(), &FSource::GetValue);
    TAttribute<float> FromShared(Source.ToSharedRef(), &FSource::GetValue);
    Source->Value = 3.0f;
    EXPECT_EQ(FromMember.Get(), 3.0f);
    EXPECT_EQ(FromShared.Get(), 3.0f);

    // Once the owner is gone the last value read stays.
    Source.Reset();
    EXPECT_FALSE(FromMember.IsBound());
    EXPECT_TRUE(FromMember.IsSet());
    EXPECT_EQ(FromMember.Get(), 3.0f);
    EXPECT_EQ(Label.Get(), "label1");

    FPlainSource Plain;
    TAttribute<float> FromRaw(&Plain, &FPlainSource::GetValue);
    EXPECT_EQ(FromRaw.Get(), 8.0f);

    int32 Counter = 0;
    TAttribute<int32> Lambda = TAttribute<int32>::CreateLambda([&Counter] { return ++Counter; });
    EXPECT_EQ(Lambda.Get(), 1);
    EXPECT_EQ(Lambda.Get(), 2);

    TAttribute<int32> FromFunction = TAttribute<int32>::Create(TFunction<int32()>([] { return 11; }));
    EXPECT_EQ(FromFunction.Get(), 11);

    // Setting a value drops the getter.
    Lambda.Set(40);
    EXPECT_FALSE(Lambda.IsBound());
    EXPECT_EQ(Lambda.Get(), 40);
    // Two reads ran the lambda; the read after Set must not have run it a third time.
    EXPECT_EQ(Counter, 2);

    Lambda.BindLambda([] { return 5; });
    EXPECT_EQ(Lambda.Get(), 5);
}

TEST(Attribute, IdenticalToComparesBindingsOrValues)
{
    TAttribute<float> A = 1.0f;
    TAttribute<float> B = 1.0f;
    TAttribute<float> C = 2.0f;
    EXPECT_TRUE(A.IdenticalTo(B));
    EXPECT_FALSE(A.IdenticalTo(C));

    TAttribute<float> Bound = TAttribute<float>::CreateLambda([] { return 1.0f; });
    TAttribute<float> SameBinding = Bound;
    EXPECT_TRUE(Bound.IdenticalTo(SameBinding));
    // A getter that returns 1.0 is not identical to a stored 1.0: the binding is compared, not its
    // result.
    EXPECT_FALSE(Bound.IdenticalTo(A));
}
