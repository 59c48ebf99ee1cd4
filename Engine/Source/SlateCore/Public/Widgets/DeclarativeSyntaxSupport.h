/*
 * Turns a widget expression into plain C++ through macros and operator overloads. The argument
 * macros generate a struct whose setters return the struct itself, so values, getters, delegates
 * and child widgets chain in one expression. SNew builds a TDecl holding the new widget, and its
 * <<= applies the collected arguments and gives back the shared reference. Since C++17 the right
 * side of <<= is evaluated first, so nested children are complete before their parent is
 * allocated. Required arguments travel beside this as references and must be used within the same
 * full expression.
 */
#pragma once

// The declarative widget syntax:
//
//   SNew(SVerticalBox)
//   + SVerticalBox::Slot().AutoHeight().Padding(0, 6, 0, 6)
//   [
//       SAssignNew(Label, STextBlock).Text(this, &SMyWidget::GetLabel)
//   ]
//
// SNew makes the widget, the arguments are collected in its FArguments (declared between
// SLATE_BEGIN_ARGS and SLATE_END_ARGS), and `<<=` hands them to Construct. SAssignNew also
// stores the new widget in a pointer before Construct runs.
#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"
#include "Types/SlateEnums.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

#include <tuple>
#include <type_traits>

#include "Styling/ISlateStyle.h"

namespace SlateDeclarativePrivate
{
// A member-function delegate: shared-pointer bound (skipped once the object is gone) for
// widgets and other shared objects, raw otherwise.
template <typename DelegateType, typename UserClass, typename MethodType, typename... VarTypes>
DelegateType MakeMemberDelegate(UserClass* InUserObject, MethodType InFunc, VarTypes&&... Vars)
{
    // Asks at compile time whether the class offers AsShared. Being dependent on a template
    // parameter, the branch not taken is discarded, so a plain class never has to compile the
    // CreateSP call.
    if constexpr (requires { InUserObject->AsShared(); })
    {
        // The object must already be held by a shared pointer when this runs. Inside a widget's
        // Construct that is so, because TDecl creates the widget with MakeShared first; inside the
        // widget's constructor it is not yet.
        return DelegateType::CreateSP(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
    }
    else
    {
        // Nothing tracks the object's lifetime here, so the caller must keep it alive for as long
        // as the delegate can be called.
        return DelegateType::CreateRaw(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
    }
}
}

// Arguments every widget takes.
struct FSlateBaseNamedArgs
{
    // These two are attributes and may be bound to a getter; the tag, opacity and clipping below
    // are plain values, taken once when the widget is constructed.
    TAttribute<bool> _IsEnabled = true;
    TAttribute<EVisibility> _Visibility = EVisibility::Visible;
    FName _Tag;
    float _RenderOpacity = 1.0f;
    EWidgetClipping _Clipping = EWidgetClipping::Inherit;
};

// Generates the setters of one attribute. The plain form takes a value or a ready-made attribute;
// the others wrap a functor or a member function in a getter, with any extra Vars copied into it.
// The (object, method) form picks shared or raw binding through MakeMemberDelegate, while _Raw
// forces the untracked one. The requires clause leaves calls whose second argument is not a member
// function pointer to other overloads. Each setter returns Me(), which is the widget's own
// FArguments, so chaining continues with all its setters. SLATE_EVENT follows the same pattern for
// delegates.
#define SLATE_PRIVATE_ATTRIBUTE_FUNCTION(AttrType, AttrName)                                                                     \
    WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute)                                                            \
    {                                                                                                                            \
        _##AttrName = InAttribute;                                                                                               \
        return static_cast<WidgetArgsType*>(this)->Me();                                                                         \
    }                                                                                                                            \
    template <typename FunctorType, typename... VarTypes>                                                                        \
    WidgetArgsType& AttrName##_Lambda(FunctorType&& InFunctor, VarTypes... Vars)                                                 \
    {                                                                                                                            \
        _##AttrName = TAttribute<AttrType>(TAttribute<AttrType>::FGetter::CreateLambda(Forward<FunctorType>(InFunctor), Vars...)); \
        return static_cast<WidgetArgsType*>(this)->Me();                                                                         \
    }                                                                                                                            \
    template <typename UserClass, typename MethodType, typename... VarTypes>                                                     \
        requires std::is_member_function_pointer_v<MethodType>                                                                   \
    WidgetArgsType& AttrName(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                                       \
    {                                                                                                                            \
        _##AttrName = TAttribute<AttrType>(                                                                                      \
            SlateDeclarativePrivate::MakeMemberDelegate<typename TAttribute<AttrType>::FGetter>(InUserObject, InFunc, Vars...)); \
        return static_cast<WidgetArgsType*>(this)->Me();                                                                         \
    }                                                                                                                            \
    template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>                                       \
        requires std::is_member_function_pointer_v<MethodType>                                                                   \
    WidgetArgsType& AttrName(const TSharedRef<UserClass, Mode>& InUserObject, MethodType InFunc, VarTypes... Vars)               \
    {                                                                                                                            \
        _##AttrName = TAttribute<AttrType>(TAttribute<AttrType>::FGetter::CreateSP(InUserObject, InFunc, Vars...));              \
        return static_cast<WidgetArgsType*>(this)->Me();                                                                         \
    }                                                                                                                            \
    template <typename UserClass, typename MethodType, typename... VarTypes>                                                     \
    WidgetArgsType& AttrName##_Raw(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                                 \
    {                                                                                                                            \
        _##AttrName = TAttribute<AttrType>(TAttribute<AttrType>::FGetter::CreateRaw(InUserObject, InFunc, Vars...));             \
        return static_cast<WidgetArgsType*>(this)->Me();                                                                         \
    }                                                                                                                            \
    template <typename UserClass, typename MethodType, typename... VarTypes>                                                     \
    WidgetArgsType& AttrName##_UObject(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                             \
    {                                                                                                                            \
        _##AttrName = TAttribute<AttrType>(TAttribute<AttrType>::FGetter::CreateUObject(InUserObject, InFunc, Vars...));         \
        return static_cast<WidgetArgsType*>(this)->Me();                                                                         \
    }

// The derived arguments struct is reached through InWidgetType::FArguments, which is still
// incomplete when this base is instantiated. That works because it is only named in the typedef
// and return types; the casts sit in function bodies, which are compiled later. The point is the
// return type: in SNew(STextBlock).IsEnabled(false).Text(...), IsEnabled gives back STextBlock's
// arguments, so Text can still be called.
template <typename InWidgetType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
    typedef typename InWidgetType::FArguments WidgetArgsType;

    SLATE_PRIVATE_ATTRIBUTE_FUNCTION(bool, IsEnabled)
    SLATE_PRIVATE_ATTRIBUTE_FUNCTION(EVisibility, Visibility)

    WidgetArgsType& Tag(FName InTag)
    {
        _Tag = InTag;
        return Me();
    }
    // Stored as given, with no clamping to the range 0 to 1.
    WidgetArgsType& RenderOpacity(float InRenderOpacity)
    {
        _RenderOpacity = InRenderOpacity;
        return Me();
    }
    WidgetArgsType& Clipping(EWidgetClipping InClipping)
    {
        _Clipping = InClipping;
        return Me();
    }

    // The cast holds only when this object really is the widget's FArguments, which
    // SLATE_BEGIN_ARGS ensures by deriving that struct from TSlateBaseNamedArgs of the same
    // widget. Naming a different widget in the macro would break it.
    WidgetArgsType& Me() { return *static_cast<WidgetArgsType*>(this); }
};

// Ends in the middle of the constructor's header, so the use site goes on with an optional
// initialiser list and must supply a body, for example SLATE_BEGIN_ARGS(SMyWidget) : _Size(4.0f)
// {}. Members made by SLATE_ARGUMENT and SLATE_STYLE_ARGUMENT have no default of their own, so a
// number or pointer not initialised there is indeterminate until its setter is called. A style
// argument stores just an address, so the style must stay alive while the widget uses it.
#define SLATE_BEGIN_ARGS(InWidgetType)                                   \
public:                                                                  \
    struct FArguments : public TSlateBaseNamedArgs<InWidgetType>         \
    {                                                                    \
        typedef FArguments WidgetArgsType;                               \
        typedef InWidgetType WidgetType;                                 \
        FORCENOINLINE FArguments()

// Expands to exactly the same code as SLATE_BEGIN_ARGS.
#define SLATE_USER_ARGS(InWidgetType) SLATE_BEGIN_ARGS(InWidgetType)

// Closes the struct that SLATE_BEGIN_ARGS opened. The public access it started stays in force for
// the class members that follow.
#define SLATE_END_ARGS() \
    }                    \
    ;

// A value given once at construction.
#define SLATE_ARGUMENT(ArgType, ArgName)                  \
    ArgType _##ArgName;                                   \
    WidgetArgsType& ArgName(ArgType InArg)                \
    {                                                     \
        _##ArgName = InArg;                               \
        return static_cast<WidgetArgsType*>(this)->Me();  \
    }

// A pointer to a widget style, given directly or by name in a style set.
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName)                                     \
    const ArgType* _##ArgName;                                                     \
    WidgetArgsType& ArgName(const ArgType* InArg)                                  \
    {                                                                              \
        _##ArgName = InArg;                                                        \
        return static_cast<WidgetArgsType*>(this)->Me();                           \
    }                                                                              \
    WidgetArgsType& ArgName(const ISlateStyle* InSlateStyle, const FName& StyleName) \
    {                                                                              \
        _##ArgName = &InSlateStyle->template GetWidgetStyle<ArgType>(StyleName);   \
        return static_cast<WidgetArgsType*>(this)->Me();                           \
    }

// A value or a getter, read again every frame.
#define SLATE_ATTRIBUTE(AttrType, AttrName) \
    TAttribute<AttrType> _##AttrName;       \
    SLATE_PRIVATE_ATTRIBUTE_FUNCTION(AttrType, AttrName)

// A delegate the widget calls.
#define SLATE_EVENT(DelegateName, EventName)                                                                       \
    DelegateName _##EventName;                                                                                     \
    WidgetArgsType& EventName(const DelegateName& InDelegate)                                                      \
    {                                                                                                              \
        _##EventName = InDelegate;                                                                                 \
        return static_cast<WidgetArgsType*>(this)->Me();                                                           \
    }                                                                                                              \
    template <typename FunctorType, typename... VarTypes>                                                          \
    WidgetArgsType& EventName##_Lambda(FunctorType&& InFunctor, VarTypes... Vars)                                  \
    {                                                                                                              \
        _##EventName = DelegateName::CreateLambda(Forward<FunctorType>(InFunctor), Vars...);                       \
        return static_cast<WidgetArgsType*>(this)->Me();                                                           \
    }                                                                                                              \
    template <typename FunctionType, typename... VarTypes>                                                         \
    WidgetArgsType& EventName##_Static(FunctionType InFunc, VarTypes... Vars)                                      \
    {                                                                                                              \
        _##EventName = DelegateName::CreateStatic(InFunc, Vars...);                                                \
        return static_cast<WidgetArgsType*>(this)->Me();                                                           \
    }                                                                                                              \
    template <typename UserClass, typename MethodType, typename... VarTypes>                                       \
        requires std::is_member_function_pointer_v<MethodType>                                                     \
    WidgetArgsType& EventName(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                        \
    {                                                                                                              \
        _##EventName = SlateDeclarativePrivate::MakeMemberDelegate<DelegateName>(InUserObject, InFunc, Vars...);   \
        return static_cast<WidgetArgsType*>(this)->Me();                                                           \
    }                                                                                                              \
    template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>                         \
        requires std::is_member_function_pointer_v<MethodType>                                                     \
    WidgetArgsType& EventName(const TSharedRef<UserClass, Mode>& InUserObject, MethodType InFunc, VarTypes... Vars) \
    {                                                                                                              \
        _##EventName = DelegateName::CreateSP(InUserObject, InFunc, Vars...);                                      \
        return static_cast<WidgetArgsType*>(this)->Me();                                                           \
    }                                                                                                              \
    template <typename UserClass, typename MethodType, typename... VarTypes>                                       \
    WidgetArgsType& EventName##_Raw(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                  \
    {                                                                                                              \
        _##EventName = DelegateName::CreateRaw(InUserObject, InFunc, Vars...);                                     \
        return static_cast<WidgetArgsType*>(this)->Me();                                                           \
    }                                                                                                              \
    template <typename UserClass, typename MethodType, typename... VarTypes>                                       \
    WidgetArgsType& EventName##_UObject(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)              \
    {                                                                                                              \
        _##EventName = DelegateName::CreateUObject(InUserObject, InFunc, Vars...);                                 \
        return static_cast<WidgetArgsType*>(this)->Me();                                                           \
    }

// A widget slot in the arguments; never null (the empty widget until filled).
struct TAlwaysValidWidget
{
    // Every unfilled slot refers to the same NullWidget object, so comparing with it shows whether
    // a child was given. Being a shared reference, it can be used without a null test.
    TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

// A short-lived helper that makes .SlotName()[ Child ] work: SlotName() returns this object, and
// its brackets store the child and hand back the arguments so that the chain can go on.
template <typename DeclarationType>
struct NamedSlotProperty
{
    NamedSlotProperty(DeclarationType& InOwnerDeclaration, TAlwaysValidWidget& InSlotContent)
        : OwnerDeclaration(InOwnerDeclaration), SlotContent(InSlotContent)
    {
    }

    // A second use of the same slot replaces the child stored before.
    DeclarationType& operator[](const TSharedRef<SWidget>& InChild)
    {
        SlotContent.Widget = InChild;
        return OwnerDeclaration;
    }

    // Both members are references into the arguments struct, so this object must not outlive it;
    // use it within the expression that made it.
    DeclarationType& OwnerDeclaration;
    TAlwaysValidWidget& SlotContent;
};

// Calling SlotName() without brackets changes nothing. DeclarationType has to be the FArguments
// being declared, since the arguments are passed on as that type. SLATE_DEFAULT_SLOT adds brackets
// directly on the arguments that fill the same member, so if both spellings are used the last one
// wins.
#define SLATE_NAMED_SLOT(DeclarationType, SlotName)                                                                            \
    NamedSlotProperty<DeclarationType> SlotName() { return NamedSlotProperty<DeclarationType>(static_cast<WidgetArgsType&>(*this), _##SlotName); } \
    TAlwaysValidWidget _##SlotName;

// The slot filled by `SNew(T)[ Child ]`.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)                  \
    SLATE_NAMED_SLOT(DeclarationType, SlotName)                        \
    DeclarationType& operator[](const TSharedRef<SWidget>& InChild)    \
    {                                                                  \
        _##SlotName.Widget = InChild;                                  \
        return static_cast<WidgetArgsType*>(this)->Me();               \
    }

// The slots added with `+ SPanel::Slot()`. The arguments own them until the panel's
// Construct takes them all; copies of the arguments share the one list.
template <typename SlotType>
class TDeclarativeSlots
{
public:
    // Takes ownership through a reference, so the slot must have been created with new and be
    // owned by nobody else. A slot on the stack, or one added twice, would be destroyed twice.
    void Add(SlotType& InSlot) { Storage->Add(TUniquePtr<SlotType>(&InSlot)); }
    // Callable on the const arguments that Construct receives, because constness does not reach
    // through the shared reference to the list. After it the list is empty for all copies of these
    // arguments, and a second call returns no slots.
    TArray<TUniquePtr<SlotType>> TakeAll() const
    {
        TArray<TUniquePtr<SlotType>> Taken = MoveTemp(*Storage);
        // Leaves the moved-from array in a definite empty state, so Num() gives 0 afterwards.
        Storage->Reset();
        return Taken;
    }
    int32 Num() const { return Storage->Num(); }

private:
    // Unique pointers cannot be copied, so a list held by value would make the arguments struct
    // uncopyable; sharing it avoids that. Each newly built arguments struct gets a fresh list, and
    // slots that are not taken are deleted along with its last copy.
    TSharedRef<TArray<TUniquePtr<SlotType>>> Storage = MakeShared<TArray<TUniquePtr<SlotType>>>();
};

// The member is always named Slots, so this fits once in an FArguments. The + returns the
// arguments, so slots added in a chain are stored from left to right, in the order written.
#define SLATE_SUPPORTS_SLOT(SlotType)                        \
    TDeclarativeSlots<SlotType> Slots;                       \
    WidgetArgsType& operator+(SlotType& SlotToAdd)           \
    {                                                        \
        Slots.Add(SlotToAdd);                                \
        return static_cast<WidgetArgsType*>(this)->Me();     \
    }

// SlotName is not used: Construct reads InArgs.Slots here too, and this cannot be combined with
// SLATE_SUPPORTS_SLOT in one FArguments.
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName) SLATE_SUPPORTS_SLOT(SlotType)

// The widget under construction, between SNew and `<<=`.
template <typename WidgetType, typename RequiredArgsTuple>
class TDecl
{
public:
    // The widget is created with no constructor arguments, so a widget class needs a default
    // constructor and receives its settings in Construct. The required arguments are kept aside
    // until then.
    TDecl(const char* InType, const char* InFile, int32 OnLine, RequiredArgsTuple&& InRequiredArgs)
        : Widget(MakeShared<WidgetType>()), RequiredArgs(MoveTemp(InRequiredArgs))
    {
        // Recorded before Construct, so the widget already knows the place it was declared while
        // it builds its children. SNew passes string literals, which last for the whole program.
        Widget->SetDebugInfo(InType, InFile, OnLine);
    }

    // The pointer may be of a base type, such as TSharedPtr<SWidget>, as long as WidgetType
    // converts to it. Returning the TDecl lets <<= follow. The variable is set after the argument
    // chain has been evaluated, so an argument that copies its value still gets the old one, while
    // Construct sees the new widget.
    template <typename ExposeAsWidgetType, ESPMode Mode>
    TDecl& Expose(TSharedPtr<ExposeAsWidgetType, Mode>& OutVarToInit)
    {
        OutVarToInit = Widget;
        return *this;
    }
    // A shared reference has no empty state, so the variable already refers to some object, and
    // this assignment drops its hold on that one.
    template <typename ExposeAsWidgetType, ESPMode Mode>
    TDecl& Expose(TSharedRef<ExposeAsWidgetType, Mode>& OutVarToInit)
    {
        OutVarToInit = Widget;
        return *this;
    }
    // A weak pointer does not keep the widget alive; the result of <<= must be stored somewhere,
    // or the widget is destroyed at the end of the expression.
    template <typename ExposeAsWidgetType, ESPMode Mode>
    TDecl& Expose(TWeakPtr<ExposeAsWidgetType, Mode>& OutVarToInit)
    {
        OutVarToInit = Widget;
        return *this;
    }

    // The last step of SNew. Construct is looked up on WidgetType itself, so its parameters are
    // checked at compile time: SNew(SFoo, 3, Name) needs a Construct that accepts (InArgs, 3,
    // Name).
    TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs)
    {
        // Runs before Construct, which can therefore rely on this step being done.
        Widget->SWidgetConstruct(InArgs);
        // Unpacks the tuple into separate parameters after InArgs. Each keeps its kind: a variable
        // arrives as an lvalue and a temporary as an rvalue, so move-only values can be handed
        // over. Because they may be moved from here, <<= should run once per TDecl. An empty tuple
        // leaves just Construct(InArgs).
        std::apply([this, &InArgs](auto&&... Args) { Widget->Construct(InArgs, Forward<decltype(Args)>(Args)...); }, MoveTemp(RequiredArgs));
        return Widget;
    }

private:
    TSharedRef<WidgetType> Widget;
    // Holds references, not values, so a TDecl stored in a variable and used in a later statement
    // could refer to temporaries that are already gone.
    RequiredArgsTuple RequiredArgs;
};

namespace RequiredArgs
{
// For a variable of type int the deduced type collapses to int&, and for the literal 3 it becomes
// int&&. Nothing is copied, so the result is valid only while the original arguments live.
template <typename... ArgTypes>
std::tuple<ArgTypes&&...> MakeRequiredArgs(ArgTypes&&... Args)
{
    // The tuple type is spelled out because std::make_tuple would decay the types and copy the
    // arguments.
    return std::tuple<ArgTypes&&...>(Forward<ArgTypes>(Args)...);
}
}

// Lets the macros name only the widget type; the tuple type is deduced from the last argument,
// which a class constructor call with one explicit template argument could not do.
template <typename WidgetType, typename RequiredArgsTuple>
TDecl<WidgetType, RequiredArgsTuple> MakeTDecl(const char* InType, const char* InFile, int32 OnLine, RequiredArgsTuple&& InRequiredArgs)
{
    return TDecl<WidgetType, RequiredArgsTuple>(InType, InFile, OnLine, MoveTemp(InRequiredArgs));
}

// The macro ends with a fresh FArguments, so whatever is written after SNew(...) applies to the
// arguments. Dots, brackets and + all bind tighter than <<=, so the whole chain is collected
// before the widget is constructed.
#define SNew(WidgetType, ...) \
    MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<= typename WidgetType::FArguments()

// Works as SNew does, but Expose fills the given variable on the left of <<=. For nested widgets
// this means an inner variable is set before the outer widget is even created, so the outer
// Construct can use it.
#define SAssignNew(ExposeAs, WidgetType, ...)                                                                     \
    MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)).Expose(ExposeAs) \
        <<= typename WidgetType::FArguments()

// Uses arguments that were filled earlier, for instance those passed on by another function.
// Setters chained after it change InArgs itself. Copies share their slots, so once one widget's
// Construct has taken them, a second widget made from the same arguments gets none.
#define SArgumentNew(InArgs, WidgetType, ...) \
    MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<= InArgs

// The spellings a padding argument also accepts: one value, horizontal and vertical, or
// left, top, right and bottom.
#define SLATE_MARGIN_OVERLOADS(AttrName)                                                    \
    WidgetArgsType& AttrName(float Uniform)                                                 \
    {                                                                                       \
        _##AttrName = FMargin(Uniform);                                                     \
        return static_cast<WidgetArgsType*>(this)->Me();                                    \
    }                                                                                       \
    WidgetArgsType& AttrName(float Horizontal, float Vertical)                              \
    {                                                                                       \
        _##AttrName = FMargin(Horizontal, Vertical);                                        \
        return static_cast<WidgetArgsType*>(this)->Me();                                    \
    }                                                                                       \
    WidgetArgsType& AttrName(float Left, float Top, float Right, float Bottom)              \
    {                                                                                       \
        _##AttrName = FMargin(Left, Top, Right, Bottom);                                    \
        return static_cast<WidgetArgsType*>(this)->Me();                                    \
    }
