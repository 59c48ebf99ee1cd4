/*
 * Tests single and multicast delegates over static functions, raw objects, shared pointers,
 * lambdas and UObjects. Much of it concerns lifetime: what happens when an owner dies before a
 * call, or when a handler unbinds, rebinds, clears or destroys the delegate that is calling it. A
 * recorder object stores what its handlers receive, so that arguments, payload and call order can
 * be compared. For UObject bindings a fixture installs fake hooks that hand out numbered weak
 * handles, and a helper then marks those handles dead to simulate the death of an object.
 */
#include "Delegates/Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

DECLARE_DELEGATE_OneParam(FOnValue, int32);
DECLARE_DELEGATE_RetVal_TwoParams(int32, FCombine, int32, int32);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnValueMulticast, int32);

namespace
{
struct FRecorder : TSharedFromThis<FRecorder>
{
    void OnValue(int32 Value) { Values.push_back(Value); }
    void OnValueConst(int32 Value) const { ConstValues.push_back(Value); }
    // The call argument comes first and the bound payload after it, which is the order the
    // delegate has to pass them in.
    void OnValueWithPayload(int32 Value, std::string Tag, int32 Extra) { Log.push_back(Tag + ":" + std::to_string(Value) + ":" + std::to_string(Extra)); }
    // Gives each argument its own digit, so a swap would show: 4 and 2 make 42, not 24.
    int32 Combine(int32 A, int32 B) const { return A * 10 + B; }
    // Passes only a raw this. The weak reference has to come from TSharedFromThis, so the recorder
    // must already be owned by a shared pointer when this is called.
    void BindSelf(FOnValue& Delegate) { Delegate.BindSP(this, &FRecorder::OnValue); }

    std::vector<int32> Values;
    mutable std::vector<int32> ConstValues;
    std::vector<std::string> Log;
};

// A static handler has no object to record into, so it writes here. The log outlives a test and
// has to be cleared before use.
std::vector<std::string> GStaticLog;
void StaticWithPayload(int32 Value, const char* Tag) { GStaticLog.push_back(std::string(Tag) + std::to_string(Value)); }
}

TEST(Delegate, SharedPointerBindingIsSkippedOnceItsOwnerDies)
{
    TSharedPtr<FRecorder> Owner = MakeShared<FRecorder>();
    FRecorder* Raw = Owner.Get();
    FOnValue FromRef = FOnValue::CreateSP(Owner.ToSharedRef(), &FRecorder::OnValue);
    FOnValue FromRawPointer;
    Raw->BindSelf(FromRawPointer);

    EXPECT_TRUE(FromRef.IsBound());
    EXPECT_TRUE(FromRef.ExecuteIfBound(1));
    FromRawPointer.Execute(2);
    EXPECT_EQ(Raw->Values, (std::vector<int32>{1, 2}));
    // The binding holds its owner weakly.
    EXPECT_TRUE(Owner.IsUnique());
    EXPECT_TRUE(FromRef.IsBoundToObject(Raw));

    // Raw dangles from here on, so the checks below go through the delegates alone.
    Owner.Reset();
    EXPECT_FALSE(FromRef.IsBound());
    EXPECT_FALSE(FromRawPointer.IsBound());
    EXPECT_FALSE(FromRef.ExecuteIfBound(3));
    EXPECT_FALSE(FromRawPointer.ExecuteIfBound(3));
}

TEST(Delegate, SharedPointerBindingPinsItsOwnerForTheCall)
{
    // Drops the only outside reference to itself from inside its own handler.
    struct FSelfDropping : TSharedFromThis<FSelfDropping>
    {
        // The flag lives in the test and not in the object, so it can still be read after the
        // destructor has run.
        ~FSelfDropping() { *bDestroyed = true; }
        void Handle()
        {
            // This drops the last outside reference. The next line reads members of this object,
            // which works only if the delegate itself holds a strong reference for the length of
            // the call.
            Holder->Reset();
            *bAliveAfterDrop = !*bDestroyed;
        }
        TSharedPtr<FSelfDropping>* Holder = nullptr;
        bool* bDestroyed = nullptr;
        bool* bAliveAfterDrop = nullptr;
    };
    bool bDestroyed = false;
    bool bAliveAfterDrop = false;
    TSharedPtr<FSelfDropping> Holder = MakeShared<FSelfDropping>();
    Holder->Holder = &Holder;
    Holder->bDestroyed = &bDestroyed;
    Holder->bAliveAfterDrop = &bAliveAfterDrop;

    FSimpleDelegate Member = FSimpleDelegate::CreateSP(Holder.ToSharedRef(), &FSelfDropping::Handle);
    Member.Execute();
    EXPECT_TRUE(bAliveAfterDrop);
    // The reference held for the call is released when Execute returns, so the object is gone by
    // now.
    EXPECT_TRUE(bDestroyed);
    EXPECT_FALSE(Holder.IsValid());
    EXPECT_FALSE(Member.IsBound());

    // Both flags were set by the first half. They have to be cleared before the second object is
    // made, or its checks would pass on old values.
    bAliveAfterDrop = false;
    bDestroyed = false;
    Holder = MakeShared<FSelfDropping>();
    Holder->Holder = &Holder;
    Holder->bDestroyed = &bDestroyed;
    Holder->bAliveAfterDrop = &bAliveAfterDrop;
    // The captures are plain references and keep nothing alive. The object survives Holder.Reset
    // only because the delegate pins the owner passed as the first argument.
    FSimpleDelegate Lambda = FSimpleDelegate::CreateSPLambda(Holder, [&Holder, &bDestroyed, &bAliveAfterDrop] {
        Holder.Reset();
        bAliveAfterDrop = !bDestroyed;
    });
    Lambda.Execute();
    EXPECT_TRUE(bAliveAfterDrop);
    EXPECT_TRUE(bDestroyed);
}

TEST(Delegate, PayloadValuesFollowTheCallArguments)
{
    FRecorder Recorder;
    FOnValue Member = FOnValue::CreateRaw(&Recorder, &FRecorder::OnValueWithPayload, std::string("raw"), 7);
    Member.Execute(3);
    EXPECT_EQ(Recorder.Log, (std::vector<std::string>{"raw:3:7"}));

    GStaticLog.clear();
    // The payload is stored as a const char pointer, which is fine for a literal because it lasts
    // for the whole program.
    FOnValue Static = FOnValue::CreateStatic(&StaticWithPayload, "s");
    Static.Execute(4);
    EXPECT_EQ(GStaticLog, (std::vector<std::string>{"s4"}));

    std::vector<int32> Seen;
    FOnValue Lambda = FOnValue::CreateLambda([&Seen](int32 Value, int32 First, int32 Second) {
        Seen = {Value, First, Second};
    }, 20, 30);
    Lambda.Execute(10);
    EXPECT_EQ(Seen, (std::vector<int32>{10, 20, 30}));
}

TEST(Delegate, ConstMemberFunctionsBindToEveryOwnerKind)
{
    TSharedRef<FRecorder> Shared = MakeShared<FRecorder>();
    const FRecorder* ConstRaw = Shared.Get();

    FOnValue FromMutable = FOnValue::CreateRaw(Shared.Get(), &FRecorder::OnValueConst);
    FOnValue FromConst = FOnValue::CreateRaw(ConstRaw, &FRecorder::OnValueConst);
    FOnValue FromShared = FOnValue::CreateSP(Shared, &FRecorder::OnValueConst);
    // A const raw pointer is enough for CreateSP, with the owner again found through
    // TSharedFromThis. A const member function is all that can be bound this way.
    FOnValue FromConstThis = FOnValue::CreateSP(ConstRaw, &FRecorder::OnValueConst);
    FromMutable.Execute(1);
    FromConst.Execute(2);
    FromShared.Execute(3);
    FromConstThis.Execute(4);
    EXPECT_EQ(Shared->ConstValues, (std::vector<int32>{1, 2, 3, 4}));

    FCombine Combine = FCombine::CreateSP(Shared, &FRecorder::Combine);
    EXPECT_EQ(Combine.Execute(4, 2), 42);
}

TEST(Delegate, HandlerMayUnbindOrRebindTheDelegateThatIsCallingIt)
{
    FSimpleDelegate Delegate;
    // Long enough that common standard libraries keep the text on the heap, so reading it from a
    // destroyed lambda would touch freed memory and not just a stale inline copy.
    std::string Captured(64, 'x');
    std::string Seen;
    Delegate.BindLambda([&Delegate, &Seen, Captured] {
        Delegate.Unbind();
        // The lambda's own captures must still be alive here.
        Seen = Captured;
    });
    Delegate.Execute();
    EXPECT_EQ(Seen, Captured);
    EXPECT_FALSE(Delegate.IsBound());
    EXPECT_FALSE(Delegate.ExecuteIfBound());

    int32 Calls = 0;
    // The first call replaces the running lambda and then adds the 64 characters of its own
    // capture. The second call reaches the replacement and adds 10, giving 74.
    Delegate.BindLambda([&Delegate, &Calls, Captured] {
        Delegate.BindLambda([&Calls] { Calls += 10; });
        Calls += static_cast<int32>(Captured.size());
    });
    Delegate.Execute();
    Delegate.Execute();
    EXPECT_EQ(Calls, 74);
}

TEST(Delegate, CopiesShareTheHandleAndUnbindIndependently)
{
    FOnValue Original = FOnValue::CreateLambda([](int32) {});
    FOnValue Copy = Original;
    EXPECT_TRUE(Original.GetHandle().IsValid());
    EXPECT_EQ(Original.GetHandle(), Copy.GetHandle());
    // The handle identifies a binding and not the code behind it: two lambdas with the same body,
    // bound separately, get different handles.
    EXPECT_NE(Original.GetHandle(), FOnValue::CreateLambda([](int32) {}).GetHandle());

    Copy.Unbind();
    EXPECT_TRUE(Original.IsBound());
    EXPECT_FALSE(Copy.GetHandle().IsValid());

    FDelegateHandle Handle = Original.GetHandle();
    // Handle is a local copy, so resetting it only makes this variable invalid and does not unbind
    // anything.
    Handle.Reset();
    EXPECT_FALSE(Handle.IsValid());
}

TEST(MulticastDelegate, HandlersRemovedDuringBroadcastAreNotCalled)
{
    FOnValueMulticast Event;
    std::vector<std::string> Calls;
    FDelegateHandle Second;
    // The lambda captures both handles by reference, as neither is known yet when it is created.
    // They are filled in by the time Broadcast runs it.
    FDelegateHandle First = Event.AddLambda([&](int32) {
        Calls.push_back("first");
        EXPECT_TRUE(Event.Remove(Second));
        EXPECT_TRUE(Event.Remove(First));
    });
    Second = Event.AddLambda([&](int32) { Calls.push_back("second"); });
    Event.AddLambda([&](int32) { Calls.push_back("third"); });

    Event.Broadcast(1);
    // The second handler is removed before its turn and so is skipped. Removing the running
    // handler must neither end the broadcast nor make it miss the third one.
    EXPECT_EQ(Calls, (std::vector<std::string>{"first", "third"}));
    Event.Broadcast(2);
    EXPECT_EQ(Calls, (std::vector<std::string>{"first", "third", "third"}));
    EXPECT_FALSE(Event.Remove(First));
}

TEST(MulticastDelegate, HandlersAddedDuringBroadcastRunFromTheNextBroadcast)
{
    FOnValueMulticast Event;
    std::vector<int32> Calls;
    Event.AddLambda([&](int32 Value) {
        Calls.push_back(Value);
        if (Value == 1)
        {
            // Enough additions to force the binding list to grow mid-broadcast.
            for (int32 Index = 0; Index < 16; ++Index)
            {
                Event.AddLambda([&](int32 Later) { Calls.push_back(Later * 100); });
            }
        }
    });
    Event.Broadcast(1);
    EXPECT_EQ(Calls, (std::vector<int32>{1}));
    Event.Broadcast(2);
    // One call came from the first broadcast. The second adds one from the original handler and 16
    // from the new ones, so 1 + 1 + 16 = 18.
    EXPECT_EQ(Calls.size(), 18u);
    EXPECT_EQ(Calls.back(), 200);
}

TEST(MulticastDelegate, ClearOrDestroyDuringBroadcastStopsTheRemainingHandlers)
{
    // Held by a unique pointer so that a handler can destroy the delegate in the middle of its own
    // broadcast.
    auto Event = std::make_unique<FOnValueMulticast>();
    int32 Calls = 0;
    Event->AddLambda([&](int32) {
        ++Calls;
        Event->Clear();
    });
    Event->AddLambda([&](int32) { ++Calls; });
    Event->Broadcast(0);
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Event->IsBound());

    Event->AddLambda([&](int32) {
        ++Calls;
        // Clear has already dropped the two earlier handlers, so this one runs alone. After it
        // returns, Broadcast must not touch the delegate again, because its memory is gone.
        Event.reset();
    });
    Event->Broadcast(0);
    EXPECT_EQ(Calls, 2);
    EXPECT_EQ(Event, nullptr);
}

TEST(MulticastDelegate, RemoveAllDropsEveryBindingOfOneObject)
{
    TSharedRef<FRecorder> Target = MakeShared<FRecorder>();
    FRecorder Other;
    FOnValueMulticast Event;
    Event.AddRaw(Target.Get(), &FRecorder::OnValue);
    Event.AddSP(Target, &FRecorder::OnValueConst);
    Event.AddRaw(&Other, &FRecorder::OnValue);
    int32 LambdaCalls = 0;
    Event.AddLambda([&](int32) { ++LambdaCalls; });

    EXPECT_TRUE(Event.IsBoundToObject(Target.Get()));
    // The raw and the shared pointer binding both belong to Target. The same method bound on Other
    // stays, since the match is by object and not by function.
    EXPECT_EQ(Event.RemoveAll(Target.Get()), 2);
    EXPECT_FALSE(Event.IsBoundToObject(Target.Get()));
    Event.Broadcast(5);
    EXPECT_TRUE(Target->Values.empty());
    EXPECT_TRUE(Target->ConstValues.empty());
    EXPECT_EQ(Other.Values, (std::vector<int32>{5}));
    EXPECT_EQ(LambdaCalls, 1);
    // The lambda has no owner object, yet a null argument must not match it.
    EXPECT_EQ(Event.RemoveAll(nullptr), 0);
}

TEST(MulticastDelegate, DeadSharedPointerBindingsAreSkipped)
{
    TSharedPtr<FRecorder> Dying = MakeShared<FRecorder>();
    TSharedRef<FRecorder> Living = MakeShared<FRecorder>();
    FOnValueMulticast Event;
    Event.AddSP(Dying.ToSharedRef(), &FRecorder::OnValue);
    Event.AddSP(Living, &FRecorder::OnValue);
    Dying.Reset();
    Event.Broadcast(9);
    EXPECT_EQ(Living->Values, (std::vector<int32>{9}));

    FOnValueMulticast OnlyDead;
    TSharedPtr<FRecorder> Gone = MakeShared<FRecorder>();
    OnlyDead.AddSP(Gone.ToSharedRef(), &FRecorder::OnValue);
    Gone.Reset();
    // The list still got a binding, but one with a dead owner does not make the event count as
    // bound.
    EXPECT_FALSE(OnlyDead.IsBound());
    // An unbound delegate is not added at all.
    EXPECT_FALSE(OnlyDead.Add(FOnValue()).IsValid());
}

// A stand-in for the object model: objects registered by the fake hooks below.
class UObject
{
public:
    virtual ~UObject() = default;
};

namespace
{
class UFakeObject : public UObject
{
public:
    void OnValue(int32 Value) { Values.push_back(Value); }
    int32 Get() const { return 3; }
    std::vector<int32> Values;
};

// A handle is the position in this list plus one, so the first object gets 1 and 0 is never given
// out.
std::vector<const UObject*> GFakeObjects;
std::set<uint64> GDeadHandles;

// Adds an entry on every call, so an object that is bound several times owns several handles.
uint64 FakeMakeWeakHandle(const UObject* Object)
{
    GFakeObjects.push_back(Object);
    return GFakeObjects.size();
}

// A handle counts as alive unless it was marked dead, even if it was never handed out.
bool FakeIsHandleAlive(uint64 Handle) { return GDeadHandles.count(Handle) == 0; }

void KillFakeObject(const UObject* Object)
{
    // Runs through the whole list without stopping at the first match, because each binding of the
    // object may have its own handle.
    for (std::size_t Index = 0; Index < GFakeObjects.size(); ++Index)
    {
        if (GFakeObjects[Index] == Object)
        {
            GDeadHandles.insert(Index + 1);
        }
    }
}

class DelegateUObjectHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FDelegateUObjectHooks::MakeWeakHandle = &FakeMakeWeakHandle;
        FDelegateUObjectHooks::IsHandleAlive = &FakeIsHandleAlive;
    }
    void TearDown() override
    {
        // The hooks are global, so they are taken out again for tests outside this fixture. The
        // lists must be emptied as well: handle numbers restart at 1, and an old dead handle 1
        // would make the next test's first binding look dead.
        FDelegateUObjectHooks::MakeWeakHandle = nullptr;
        FDelegateUObjectHooks::IsHandleAlive = nullptr;
        GFakeObjects.clear();
        GDeadHandles.clear();
    }
};
}

TEST_F(DelegateUObjectHooksTest, UObjectBindingsAreSkippedOnceTheObjectDies)
{
    UFakeObject Object;
    FOnValue Method = FOnValue::CreateUObject(&Object, &UFakeObject::OnValue);
    int32 LambdaCalls = 0;
    FOnValue Weak = FOnValue::CreateWeakLambda(&Object, [&LambdaCalls](int32) { ++LambdaCalls; });
    TDelegate<int32()> ConstMethod = TDelegate<int32()>::CreateUObject(static_cast<const UFakeObject*>(&Object), &UFakeObject::Get);
    FOnValueMulticast Event;
    Event.AddUObject(&Object, &UFakeObject::OnValue);

    EXPECT_EQ(Method.GetUObject(), &Object);
    EXPECT_TRUE(Method.ExecuteIfBound(1));
    EXPECT_TRUE(Weak.ExecuteIfBound(1));
    EXPECT_EQ(ConstMethod.Execute(), 3);
    Event.Broadcast(2);
    EXPECT_EQ(Object.Values, (std::vector<int32>{1, 2}));

    // Only the handles are marked dead; the object itself still exists on the stack. That is why
    // its Values can be read below to prove that no handler ran.
    KillFakeObject(&Object);
    EXPECT_FALSE(Method.IsBound());
    EXPECT_FALSE(Weak.IsBound());
    EXPECT_FALSE(ConstMethod.IsBound());
    EXPECT_FALSE(Method.ExecuteIfBound(3));
    EXPECT_FALSE(Weak.ExecuteIfBound(3));
    Event.Broadcast(4);
    EXPECT_FALSE(Event.IsBound());
    EXPECT_EQ(Object.Values, (std::vector<int32>{1, 2}));
    EXPECT_EQ(LambdaCalls, 1);
}

TEST_F(DelegateUObjectHooksTest, BindingsMadeWithoutHooksCountAsAlive)
{
    // Only the hook that makes handles is removed, so the binding is created without one. The
    // liveness hook stays installed.
    FDelegateUObjectHooks::MakeWeakHandle = nullptr;
    UFakeObject Object;
    FOnValue Method = FOnValue::CreateUObject(&Object, &UFakeObject::OnValue);
    FDelegateUObjectHooks::MakeWeakHandle = &FakeMakeWeakHandle;
    // Marks 0 as dead, so a binding that stored 0 for "no handle" and still asked the liveness
    // hook would wrongly be skipped.
    GDeadHandles.insert(0);
    EXPECT_TRUE(Method.ExecuteIfBound(1));
    EXPECT_EQ(Object.Values, (std::vector<int32>{1}));

    FOnValue NullObject = FOnValue::CreateUObject(static_cast<UFakeObject*>(nullptr), &UFakeObject::OnValue);
    EXPECT_FALSE(NullObject.IsBound());
}
