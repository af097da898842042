#include "ui/SenderMasterDialog.h"

#include "core/AppState.h"
#include "core/model/CodeTables.h"
#include "platform/Dialogs.h"
#include "platform/FileQuestions.h"
#include "qt/ErrorReport.h"
#include "qt/Fonts.h"
#include "qt/GroupBox.h"
#include "qt/Placement.h"
#include "qt/QtText.h"

namespace orvik {

using qt::U;

namespace {

constexpr int kClientWidth = 331;
constexpr int kClientHeight = 433;
constexpr int kEditHeight = 23;
constexpr int kStatusBarHeight = 19;

// Label font heights in pixels.
constexpr int kMainLabelHeight = 16;
constexpr int kRowLabelHeight = 15;
constexpr int kNoteHeight = 13;

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y, const QFont& font) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QGroupBox* MakeGroup(QWidget* parent, const char* title, int x, int y, int width, int height) {
    auto* group = new qt::GroupBox(QString::fromUtf8(title), parent);
    group->setGeometry(x, y, width, height);
    return group;
}

}  // namespace

SenderMasterDialog::SenderMasterDialog(AppState& state, Dialogs& dialogs, QWidget* parent, AtCreation atCreation)
    : QDialog(parent), state_(state), dialogs_(dialogs), atCreation_(atCreation) {
    setWindowTitle(QStringLiteral("振込元マスター"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFont(qt::WindowFont(12));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);
    BuildControls();
    FormCreate();
}

void SenderMasterDialog::BuildControls() {
    // Company data, no group.
    LabeledEdit1 = qt::MakeEdit(this, {.label = U("会 社 名"),
                                       .hint = U("会社名を全角(MAX14)で入力します"),
                                       .x = 72,
                                       .y = 8,
                                       .width = 251,
                                       .height = kEditHeight,
                                       .maxBytes = 28,
                                       .labelHeight = kMainLabelHeight});
    LabeledEdit2 = qt::MakeEdit(this, {.label = U("フリガナ"),
                                       .hint = U("フリガナを半角カタカナで入力します"),
                                       .x = 72,
                                       .y = 32,
                                       .width = 251,
                                       .height = kEditHeight,
                                       .maxBytes = 0,
                                       .labelHeight = kMainLabelHeight});
    LabeledEdit3 = qt::MakeEdit(this, {.label = U("住     所"),
                                       .hint = U("住所を全角(MAX15)で入力します"),
                                       .x = 72,
                                       .y = 56,
                                       .width = 251,
                                       .height = kEditHeight,
                                       .maxBytes = 30,
                                       .labelHeight = kMainLabelHeight});
    LabeledEdit4 = qt::MakeEdit(this, {.label = U("電 話 番 号"),
                                       .hint = U("市外局番を半角数字で入力します"),
                                       .x = 96,
                                       .y = 80,
                                       .width = 64,
                                       .height = kEditHeight,
                                       .maxBytes = 4,
                                       .labelHeight = kMainLabelHeight});
    LabeledEdit15 = qt::MakeEdit(this, {.label = U("-"),
                                        .hint = U("市内局番を半角数字で入力します"),
                                        .x = 176,
                                        .y = 80,
                                        .width = 64,
                                        .height = kEditHeight,
                                        .maxBytes = 4,
                                        .labelHeight = kRowLabelHeight});
    LabeledEdit19 = qt::MakeEdit(this, {.label = U("-"),
                                        .hint = U("電話番号を半角数字で入力します"),
                                        .x = 256,
                                        .y = 80,
                                        .width = 64,
                                        .height = kEditHeight,
                                        .maxBytes = 4,
                                        .labelHeight = kRowLabelHeight});

    // Fee list: three rows of three boxes.
    GroupBox1 = MakeGroup(this, "手数料一覧", 8, 104, 313, 110);
    Label1 = MakeLabel(GroupBox1, "境以上の手数料", 48, 16, font());
    Label2 = MakeLabel(GroupBox1, "境の金額", 155, 16, font());
    Label3 = MakeLabel(GroupBox1, "境未満の手数料", 224, 16, font());
    struct FeeRowSpec {
        const char* name;
        int top;
        const char* hintAbove;
        const char* hintBelow;
    };
    const FeeRowSpec rows[3] = {
        {"自店宛", 32, "自店宛\\30,000以上の振込手数料を半角数字で入力します",
         "自店宛\\30,000未満の振込手数料を半角数字で入力します"},
        {"他店宛", 56, "他店宛\\30,000以上の振込手数料を半角数字で入力します",
         "他店宛\\30,000未満の振込手数料を半角数字で入力します"},
        {"他行宛", 80, "他行宛\\30,000以上の振込手数料を半角数字で入力します",
         "他行宛\\30,000未満の振込手数料を半角数字で入力します"},
    };
    qt::LabeledEdit* fees[9];
    for (int r = 0; r < 3; ++r) {
        const FeeRowSpec& row = rows[r];
        fees[r * 3] = qt::MakeEdit(GroupBox1, {.label = U(row.name),
                                               .hint = U(row.hintAbove),
                                               .x = 56,
                                               .y = row.top,
                                               .width = 71,
                                               .height = kEditHeight,
                                               .maxBytes = 0,
                                               .labelHeight = kRowLabelHeight});
        fees[r * 3 + 1] = qt::MakeEdit(GroupBox1, {.label = U(">"),
                                                   .hint = U("振込手数料の境"),
                                                   .x = 144,
                                                   .y = row.top,
                                                   .width = 71,
                                                   .height = kEditHeight,
                                                   .maxBytes = 0,
                                                   .labelHeight = kRowLabelHeight});
        fees[r * 3 + 2] = qt::MakeEdit(GroupBox1, {.label = U(">"),
                                                   .hint = U(row.hintBelow),
                                                   .x = 232,
                                                   .y = row.top,
                                                   .width = 71,
                                                   .height = kEditHeight,
                                                   .maxBytes = 0,
                                                   .labelHeight = kRowLabelHeight});
    }
    LabeledEdit5 = fees[0];
    LabeledEdit6 = fees[1];
    LabeledEdit7 = fees[2];
    LabeledEdit8 = fees[3];
    LabeledEdit9 = fees[4];
    LabeledEdit10 = fees[5];
    LabeledEdit11 = fees[6];
    LabeledEdit12 = fees[7];
    LabeledEdit13 = fees[8];

    // Own account.
    GroupBox2 = MakeGroup(this, "自社口座登録", 8, 216, 311, 95);
    LabeledEdit14 = qt::MakeEdit(GroupBox2, {.label = U("銀行名"),
                                             .hint = U("自社銀行名を全角(MAX7)で入力します"),
                                             .x = 64,
                                             .y = 16,
                                             .width = 153,
                                             .height = kEditHeight,
                                             .maxBytes = 14,
                                             .labelHeight = kMainLabelHeight});
    ComboBox1 = new QComboBox(GroupBox2);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is never completed into an item: only a pick stores a kind.
    ComboBox1->setCompleter(nullptr);
    qt::GuardComboText(ComboBox1);
    ComboBox1->setFont(qt::WindowFont(15));
    ComboBox1->addItems(qt::KindItems());
    ComboBox1->setToolTip(QStringLiteral("プルダウンメニューで選択して下さい"));
    ComboBox1->setGeometry(224, 16, 73, kEditHeight);
    LabeledEdit16 = qt::MakeEdit(GroupBox2, {.label = U("支店名"),
                                             .hint = U("支店名を入力します"),
                                             .x = 232,
                                             .y = 40,
                                             .width = 71,
                                             .height = kEditHeight,
                                             .maxBytes = 0,
                                             .labelHeight = kMainLabelHeight});
    LabeledEdit17 = qt::MakeEdit(GroupBox2, {.label = U("口座種類"),
                                             .hint = U("口座の種類です(変更できません)"),
                                             .x = 72,
                                             .y = 64,
                                             .width = 57,
                                             .height = kEditHeight,
                                             .maxBytes = 0,
                                             .labelHeight = kMainLabelHeight});
    LabeledEdit18 = qt::MakeEdit(GroupBox2, {.label = U("口座番号"),
                                             .hint = U("口座番号を入力します"),
                                             .x = 200,
                                             .y = 64,
                                             .width = 103,
                                             .height = kEditHeight,
                                             .maxBytes = 7,
                                             .labelHeight = kMainLabelHeight});

    // Operating environment.
    GroupBox3 = MakeGroup(this, "動作環境", 8, 312, 313, 97);
    Label4 = MakeLabel(GroupBox3, "この欄はマイナスの入力が可能です", 120, 8, font());
    LabeledEdit20 = qt::MakeEdit(
        GroupBox3, {.label = U("年の加算値"),
                    .hint = U("年号に変換する加算値を半角数字２桁で入力して下さい、１２で西暦から平成になります。"),
                    .x = 136,
                    .y = 24,
                    .width = 49,
                    .height = kEditHeight,
                    .maxBytes = 3,
                    .labelHeight = kMainLabelHeight});
    LabeledEdit21 =
        qt::MakeEdit(GroupBox3, {.label = U("印字位置調整Ｘ軸"),
                                 .hint = U("印字位置調整Ｘ軸を半角数字２桁で入力して下さい、数字分右へ移動します。"),
                                 .x = 136,
                                 .y = 48,
                                 .width = 49,
                                 .height = kEditHeight,
                                 .maxBytes = 6,
                                 .labelHeight = kMainLabelHeight});
    LabeledEdit22 =
        qt::MakeEdit(GroupBox3, {.label = U("印字位置調整Ｙ軸"),
                                 .hint = U("印字位置調整Ｙ軸を半角数字２桁で入力して下さい、数字分下へ移動します。"),
                                 .x = 136,
                                 .y = 72,
                                 .width = 49,
                                 .height = kEditHeight,
                                 .maxBytes = 6,
                                 .labelHeight = kMainLabelHeight});
    // The IPA face draws the millimetre notes a pixel wider than the room left of the group's
    // frame: set them a little tighter so that the frame line crosses none of them.
    QFont noteFont = qt::WindowFont(kNoteHeight);
    noteFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    Label5 = MakeLabel(GroupBox3, "整数(-99～99)", 192, 32, noteFont);
    Label6 = MakeLabel(GroupBox3, "mm(-10.00～10.00)", 192, 56, noteFont);
    Label7 = MakeLabel(GroupBox3, "mm(-10.00～10.00)", 192, 80, noteFont);

    StatusBar1 = new qt::StatusBar({kClientWidth}, this);
    StatusBar1->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);
    StatusBar1->SetPanelText(0, QStringLiteral("電話番号,手数料,口座番号は半角数字のみ入力して下さい。"));

    // Each box and the line it stores into.
    boxLines_ = {{
        {LabeledEdit1, SenderCompanyName},
        {LabeledEdit2, SenderFurigana},
        {LabeledEdit3, SenderAddress},
        {LabeledEdit4, PhoneArea},
        {LabeledEdit15, PhoneLocal},
        {LabeledEdit19, PhoneNumber},
        {LabeledEdit5, SameBranchFeeAtOrAbove},
        {LabeledEdit6, SameBranchBoundary},
        {LabeledEdit7, SameBranchFeeBelow},
        {LabeledEdit8, OtherBranchFeeAtOrAbove},
        {LabeledEdit9, OtherBranchBoundary},
        {LabeledEdit10, OtherBranchFeeBelow},
        {LabeledEdit11, OtherInstitutionFeeAtOrAbove},
        {LabeledEdit12, OtherInstitutionBoundary},
        {LabeledEdit13, OtherInstitutionFeeBelow},
        {LabeledEdit14, OwnInstitutionName},
        {LabeledEdit16, OwnBranchName},
        {LabeledEdit17, OwnAccountType},
        {LabeledEdit18, OwnAccountNumber},
        {LabeledEdit20, YearOffset},
        {LabeledEdit21, PrintAdjustX},
        {LabeledEdit22, PrintAdjustY},
    }};
    for (const BoxLine& entry : boxLines_) {
        connect(entry.box, &QLineEdit::textChanged, this,
                [this, box = entry.box, line = entry.line] { LabeledEditChange(box, line); });
    }
    // A pick from the list or by keys (also of the item already shown); typing picks nothing.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });

    // Focus order.
    QWidget* order[] = {LabeledEdit1,  LabeledEdit2,  LabeledEdit3,  LabeledEdit4,  LabeledEdit15, LabeledEdit19,
                        LabeledEdit5,  LabeledEdit6,  LabeledEdit7,  LabeledEdit8,  LabeledEdit9,  LabeledEdit10,
                        LabeledEdit11, LabeledEdit12, LabeledEdit13, LabeledEdit14, ComboBox1,     LabeledEdit16,
                        LabeledEdit17, LabeledEdit18, LabeledEdit20, LabeledEdit21, LabeledEdit22};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    LabeledEdit1->setFocus();
}

void LoadSenderSettings(AppState& state, Dialogs& dialogs) {
    // A save of the settings that did not finish last time is offered back before the read.
    qt::RunCommand(dialogs, [&] { OfferLeftoverCopy(dialogs, state.Sender.Path()); });
    qt::RunCommand(dialogs, [&state, &dialogs] {
        LoadSettingsChecked(state.Sender, dialogs);
        state.Sender.ClearModified();
    });
}

void SenderMasterDialog::FormCreate() {
    if (atCreation_ == AtCreation::LoadSettings) LoadSenderSettings(state_, dialogs_);
    FillBoxes();
}

void SenderMasterDialog::FillBoxes() {
    filling_ = true;
    const Settings& settings = state_.Sender;
    for (const BoxLine& entry : boxLines_)
        entry.box->SetCp932Text(settings.Field(static_cast<SenderField>(entry.line)));
    // The kind last: the item named by line 16, or nothing selected and an empty box.
    const auto kind = KindIndex(settings.Field(OwnInstitutionKind));
    ComboBox1->setCurrentIndex(kind ? *kind : -1);
    if (!kind) ComboBox1->setEditText(QString());
    filling_ = false;
}

void SenderMasterDialog::LabeledEditChange(qt::LabeledEdit* box, int line) {
    if (filling_) return;
    state_.Sender.StoreSetting(line, box->Cp932Text());
}

void SenderMasterDialog::ComboBox1Change() {
    if (filling_) return;
    // Only a picked item is stored, never text typed into the box.
    const int index = ComboBox1->currentIndex();
    if (index < 0 || ComboBox1->currentText() != ComboBox1->itemText(index)) return;
    state_.Sender.StoreSetting(OwnInstitutionKind, KindText(index));
}

SenderTexts SenderMasterDialog::BoxTexts() const {
    SenderTexts texts;
    for (const BoxLine& entry : boxLines_) texts[entry.line] = entry.box->Cp932Text();
    texts[OwnInstitutionKind] = qt::ToCp932(ComboBox1->currentText()).value_or(std::string());
    return texts;
}

bool SenderMasterDialog::FormCloseQuery() {
    bool closes = false;
    if (!qt::RunCommand(dialogs_, [&] { closes = RunSenderClose(state_.Sender, dialogs_, BoxTexts()); })) return false;
    // Either the file's values, or (the file changed on disk) the edits over its new values.
    FillBoxes();
    return closes;
}

void SenderMasterDialog::reject() {
    if (FormCloseQuery()) QDialog::reject();
}

void SenderMasterDialog::setVisible(bool visible) {
    // Centred on the desktop, at every opening (before the window is shown, so that it never
    // appears elsewhere first).
    if (visible && !isVisible()) qt::CentreOnDesktop(this);
    QDialog::setVisible(visible);
}

}  // namespace orvik
