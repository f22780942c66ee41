/*
 * Generates passwords: the ticked character classes are joined into one pool, and each character
 * of the suggestion is drawn at random from it. The class texts are filled when the window opens.
 * Generate reads the ticks and the shared length GLO.PWLEN from the screen, and the result shows
 * in a bound field whose text, edits included, Copy puts on the clipboard.
 */
#include "app/makepw.h"

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "data/programglobals.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/clipboard.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/randomnumber.h"
#include "windows/makepw_ui.h"

#include <algorithm>

namespace {

// Bounds applied on each Generate: a typed 2 becomes 4 and 55 becomes 40.
constexpr BYTE ShortestPassword = 4;
constexpr BYTE LongestPassword = 40;

class MakepwController : public FrameController
{
public:
    using FrameController::FrameController;

    int HandleAccepted() override;
    int HandleWindowEvent() override;

protected:
    int setUpBeforeOpening() override;

private:
    void generate();
    void appendToPool(BYTE use, QStringView set);

    // Tick states, all 1 when the window opens; 0 leaves a class out of the pool.
    BYTE UseLowerCase = 1;
    BYTE UseCaps = 1;
    BYTE UseNumerals = 1;
    BYTE UseSymbols = 1;
    // "l" and "O" are left out: they are easily taken for "1" and "0".
    FixedText<25> LowerCaseSet;
    FixedText<25> CapsSet;
    FixedText<10> NumeralSet;
    FixedText<17> SymbolSet;
    // Rebuilt from empty on each Generate; PoolLength holds the length of its clipped text.
    FixedText<87> CharacterPool;
    SHORT PoolLength = 0;
    FixedText<100> SuggestedPassword;
};

int MakepwController::setUpBeforeOpening()
{
    Bind(makepw_ui::USELOWERCASE, UseLowerCase);
    Bind(makepw_ui::USECAPS, UseCaps);
    Bind(makepw_ui::USENUMERALS, UseNumerals);
    Bind(makepw_ui::USESYMBOLS, UseSymbols);
    Bind(makepw_ui::GLO_PWLEN, GLO.PWLEN);
    Bind(makepw_ui::SUGGESTEDPASSWORD, SuggestedPassword);
    // The window has no other way to close than its close box without this.
    AddButtonAction(makepw_ui::OKBUTTON, Response::Completed);
    return FrameController::setUpBeforeOpening();
}

int MakepwController::HandleWindowEvent()
{
    const int result = FrameController::HandleWindowEvent();
    if (CurrentEvent() == Event::OpenWindow) {
        // Filled only after the base handles the opening.
        LowerCaseSet = "abcdefghijkmnopqrstuvwxyz";
        CapsSet = "ABCDEFGHIJKLMNPQRSTUVWXYZ";
        NumeralSet = "0123456789";
        SymbolSet = ",<>;!@#$%^&*()+";
    }
    return result;
}

int MakepwController::HandleAccepted()
{
    switch (AcceptedControl()) {
    case makepw_ui::GENERATE:
        generate();
        break;
    case makepw_ui::COPYTO:
        // What the user typed over the suggestion is what gets copied.
        UpdateFromScreen();
        SetClipboardText(SuggestedPassword.clipped());
        break;
    default:
        break;
    }
    return FrameController::HandleAccepted();
}

void MakepwController::appendToPool(BYTE use, QStringView set)
{
    // A class left unticked adds nothing to the pool.
    if (use != 0) {
        CharacterPool = CharacterPool.clipped() + ClipView(set).toString();
    }
}

void MakepwController::generate()
{
    // A length typed into the spin box counts even while the focus is still there.
    UpdateFromScreen();
    CharacterPool = "";
    // Pool order: lower case, symbols, numerals, capitals.
    appendToPool(UseLowerCase, LowerCaseSet.text());
    appendToPool(UseSymbols, SymbolSet.text());
    appendToPool(UseNumerals, NumeralSet.text());
    appendToPool(UseCaps, CapsSet.text());
    PoolLength = SHORT(CharacterPool.clippedView().size());
    // With no class ticked it falls back to lower case and ticks it again, so the pool is never
    // empty when characters are drawn.
    if (PoolLength == 0) {
        UseLowerCase = 1;
        CharacterPool = LowerCaseSet;
        PoolLength = SHORT(LowerCaseSet.clippedView().size());
    }
    // Shows the restored tick before the password is drawn.
    DisplayControls();

    GLO.PWLEN = std::clamp(GLO.PWLEN, ShortestPassword, LongestPassword);
    QString password;
    for (int i = 1; i <= GLO.PWLEN; ++i) {
        // Draws with RandomNumber(1, PoolLength) and subtracts one to index the pool from zero;
        // each draw is independent, so characters may repeat.
        password += CharacterPool.text().at(RandomNumber(1, PoolLength) - 1);
    }
    SuggestedPassword = password;
    // The second display shows the clamped length and the new suggestion.
    DisplayControls();
}

} // namespace

// Each call runs one generator window until it closes.
void makepw()
{
    RunWindowProcedure<MakepwController>(frames::makepw);
}
