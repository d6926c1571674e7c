/*
 * Fills the screen's outlet pointers with panels, fields, labels and buttons, and hangs them under
 * the screen's view. Frames are relative to the direct parent, so a step inside a panel starts
 * again from zero. Alternative steps share one rectangle, and the hidden flags set here give some
 * of them their starting state. The registration panels need a fixed order: buildRegisterPanel
 * creates viewRegister first, then calls the two methods that read its bounds and add to it.
 * Buttons are connected to the screen's own methods only after their outlets have been assigned.
 */
#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "platform/ui/switch.h"

// The sign-in screen's panels and outlets, built in code as the storyboard would lay them out.
namespace vlm::shell {

using namespace login_form;

// The name ends at 70 + 44 = 114 and the slogan runs from 118 to 142, so kHeaderHeight has to be
// at least 142 to contain both.
void LoginViewController::buildHeader() {
    auto header = makePanel("headerView", {0, 0, kWidth, kHeaderHeight}, false);
    header->setBackgroundColor(kCerulean);
    auto name = makeLabel("lblAppName", {kMargin, 70, kFieldWidth, 44}, "Velmorandi", 34);
    // The named font replaces the one chosen by makeLabel, so the size 34 appears twice and both
    // places should change together.
    name->setFont(ui::Font::named("Avenir-Black", 34));
    name->setTextColor(ui::Color::whiteColor());
    name->setTextAlignment(ui::TextAlignment::Center);
    auto slogan =
        makeLabel("lblSlogan", {kMargin, 118, kFieldWidth, 24}, "Çiftçi ve bayi uygulaması", 16);
    slogan->setTextColor(ui::Color::whiteColor());
    slogan->setTextAlignment(ui::TextAlignment::Center);
    addAll(header, {name, slogan});
    view()->addSubview(header);
}

void LoginViewController::buildLoginPanel() {
    const ui::Rect area = contentFrame(view());
    viewLogin = makePanel("viewLogin", area);
    // The steps are children of viewLogin, which already carries the offset of the content area.
    // Starting at area's own origin would apply that offset twice.
    const ui::Rect step{0, 0, area.width, area.height};

    // The phone step and the code step take the same rectangle, so they are meant to be shown one
    // at a time.
    viewLoginPhone = makePanel("viewLoginPhone", step);
    txtLoginPhone = makeField("txtLoginPhone", 64, "05XX XXX XX XX", true);
    btnLoginGetCode = makeButton("btnLoginGetCode", {kMargin, 124, kFieldWidth, kButtonHeight},
                                 "Doğrulama Kodu Gönder");
    btnOpenRegister = makeButton("btnOpenRegister", {kMargin, 190, kFieldWidth, 40},
                                 "Hesabınız yok mu? Kayıt olun", std::nullopt);
    addAll(viewLoginPhone, {makeLabel("lblLoginPhone", {kMargin, 16, kFieldWidth, 44},
                                      "Giriş yapmak için cep telefonu numaranızı giriniz"),
                            txtLoginPhone, btnLoginGetCode, btnOpenRegister});

    // The code step has its own phone field, a separate object from txtLoginPhone. A number typed
    // in one does not appear in the other unless it is copied.
    viewLoginCode = makePanel("viewLoginCode", step);
    txtLoginPhoneCode = makeField("txtLoginPhoneCode", 64, "05XX XXX XX XX", true);
    txtLoginCode = makeField("txtLoginCode", 118, "Doğrulama kodu", true);
    btnLoginValidate =
        makeButton("btnLoginValidate", {kMargin, 182, kFieldWidth, kButtonHeight}, "Giriş Yap");
    addAll(viewLoginCode, {makeLabel("lblLoginCode", {kMargin, 16, kFieldWidth, 44},
                                     "SMS ile gönderilen doğrulama kodunu giriniz"),
                           txtLoginPhoneCode, txtLoginCode, btnLoginValidate});

    addAll(viewLogin, {viewLoginPhone, viewLoginCode});
    view()->addSubview(viewLogin);

    // Connecting comes last because the outlets have to point at real buttons by then.
    connect(btnLoginGetCode, &LoginViewController::getSmsCodeForLogin);
    connect(btnLoginValidate, &LoginViewController::validateSmsCodeForLogin);
    connect(btnOpenRegister, &LoginViewController::openRegisterView);
}

void LoginViewController::buildRegisterPanel() {
    const ui::Rect area = contentFrame(view());
    viewRegister = makePanel("viewRegister", area);
    // Splits the field width into three equal columns, each button 8 narrower than its column to
    // leave a gap. With a field width of 300, the columns are 100 apart and each button is 92
    // wide.
    const double stepWidth = kFieldWidth / 3;
    btn1Enb = makeButton("btn1Enb", {kMargin, 8, stepWidth - 8, 28}, "1", kCerulean);
    btn2Enb = makeButton("btn2Enb", {kMargin + stepWidth, 8, stepWidth - 8, 28}, "2", kCerulean);
    btn3Enb =
        makeButton("btn3Enb", {kMargin + 2 * stepWidth, 8, stepWidth - 8, 28}, "3", kCerulean);
    // The numbered buttons end at 8 + 28 = 36, so 44 leaves 8 free below them. The same 44 is
    // repeated in the info and final panels and must change in all three places.
    const ui::Rect step{0, 44, area.width, area.height - 44};

    viewRegisterPhone = makePanel("viewRegisterPhone", step);
    txtRegisterPhone = makeField("txtRegisterPhone", 64, "05XX XXX XX XX", true);
    btnRegisterGetCode = makeButton(
        "btnRegisterGetCode", {kMargin, 124, kFieldWidth, kButtonHeight}, "Doğrulama Kodu Gönder");
    addAll(viewRegisterPhone, {makeLabel("lblRegisterPhone", {kMargin, 16, kFieldWidth, 44},
                                         "Kayıt için cep telefonu numaranızı giriniz"),
                               txtRegisterPhone, btnRegisterGetCode});

    viewRegisterCode = makePanel("viewRegisterCode", step);
    // Of the registration steps only viewRegisterPhone is left without a hidden flag here, which
    // makes it the starting step.
    viewRegisterCode->setHidden(true);
    txtRegisterPhoneCode = makeField("txtRegisterPhoneCode", 64, "05XX XXX XX XX", true);
    txtRegisterCode = makeField("txtRegisterCode", 118, "Doğrulama kodu", true);
    btnRegisterValidate =
        makeButton("btnRegisterValidate", {kMargin, 182, kFieldWidth, kButtonHeight}, "Doğrula");
    addAll(viewRegisterCode, {makeLabel("lblRegisterCode", {kMargin, 16, kFieldWidth, 44},
                                        "SMS ile gönderilen doğrulama kodunu giriniz"),
                              txtRegisterPhoneCode, txtRegisterCode, btnRegisterValidate});

    viewRegisterActivation = makePanel("viewRegisterActivation", step);
    viewRegisterActivation->setHidden(true);

    addAll(viewRegister, {btn1Enb, btn2Enb, btn3Enb, viewRegisterPhone, viewRegisterCode,
                          viewRegisterActivation});
    // These calls need viewRegister to exist, and must come before the connections below because
    // completeRegistrationButton is created in buildRegisterFinalPanels.
    buildRegisterInfoPanel();
    buildRegisterFinalPanels();
    view()->addSubview(viewRegister);

    connect(btnRegisterGetCode, &LoginViewController::getSmsCode);
    connect(btnRegisterValidate, &LoginViewController::validateSmsCode);
    connect(completeRegistrationButton, &LoginViewController::finishRegistration);
}

// Builds two pages that share the top of one step: the choice of membership, and the personal
// data, which starts hidden.
void LoginViewController::buildRegisterInfoPanel() {
    const ui::Rect step{0, 44, kWidth, viewRegister->bounds().height - 44};
    viewRegisterInfo = makePanel("viewRegisterInfo", step);
    viewRegisterInfo->setHidden(true);

    memberShipView = makePanel("memberShipView", {0, 0, kWidth, 240});
    // The two choices are 134 - 70 = 64 apart, the tightest stacking of buttons on this screen, so
    // a kButtonHeight above 64 would make them overlap.
    farmerButton =
        makeButton("farmerButton", {kMargin, 70, kFieldWidth, kButtonHeight}, "Çiftçiyim");
    dealerButton = makeButton("dealerButton", {kMargin, 134, kFieldWidth, kButtonHeight}, "Bayiyim",
                              kCerulean);
    addAll(memberShipView,
           {makeLabel("lblMemberShip", {kMargin, 16, kFieldWidth, 44}, "Üyelik tipinizi seçiniz"),
            farmerButton, dealerButton});

    nameView = makePanel("nameView", {0, 0, kWidth, 330});
    nameView->setHidden(true);
    // The five rows are 52 apart, from 10 to 218, so a field taller than 52 would run into the
    // next one.
    txtName = makeField("txtName", 10, "Adınız");
    txtLastName = makeField("txtLastName", 62, "Soyadınız");
    txtMail = makeField("txtMail", 114, "E-posta adresiniz");
    txtCity = makeField("txtCity", 166, "İl");
    txtCounty = makeField("txtCounty", 218, "İlçe");
    // Each button copies the frame of its field, so the field must be made first. Being added
    // after the fields, the buttons cover them, and a tap opens a choice instead of starting text
    // entry.
    btnCity = makeButton("btnCity", txtCity->frame(), "İl Seçiniz", std::nullopt);
    btnCounty = makeButton("btnCounty", txtCounty->frame(), "İlçe Seçiniz", std::nullopt);
    addAll(nameView, {txtName, txtLastName, txtMail, txtCity, txtCounty, btnCity, btnCounty});

    // Sits outside both pages so that it serves either one. Its top at 340 clears the taller page,
    // nameView, which ends at 330.
    devamButton = makeButton("devamButton", {kMargin, 340, kFieldWidth, kButtonHeight}, "Devam");
    addAll(viewRegisterInfo, {memberShipView, nameView, devamButton});
    viewRegister->addSubview(viewRegisterInfo);
}

void LoginViewController::buildRegisterFinalPanels() {
    const ui::Rect step{0, 44, kWidth, viewRegister->bounds().height - 44};
    viewRegisterFarm = makePanel("viewRegisterFarm", step);
    viewRegisterFarm->setHidden(true);
    // The farmer and dealer views both fill the step. They use bounds rather than frame, since the
    // frame's 44 offset already applies to their parent.
    ciftciTarlaView = makePanel("ciftciTarlaView", viewRegisterFarm->bounds());
    bayiBilgileriView = makePanel("bayiBilgileriView", viewRegisterFarm->bounds());
    addAll(viewRegisterFarm, {ciftciTarlaView, bayiBilgileriView});

    viewRegisterFinal = makePanel("viewRegisterFinal", step);
    viewRegisterFinal->setHidden(true);
    // Starts empty, as its message depends on how registration goes.
    activationLabel = makeLabel("activationLabel", {kMargin, 24, kFieldWidth, 96}, "", 16);
    activationLabel->setTextAlignment(ui::TextAlignment::Center);
    // finishRegistration is declared to act on this button's title, so the text is part of the
    // behaviour. A changed wording has to be matched there.
    completeRegistrationButton = makeButton(
        "completeRegistrationButton", {kMargin, 140, kFieldWidth, kButtonHeight}, "Kaydı Tamamla");
    addAll(viewRegisterFinal, {activationLabel, completeRegistrationButton});
    addAll(viewRegister, {viewRegisterFarm, viewRegisterFinal});
}

// A dimmed layer over the whole screen with a card in its middle; the card's children are placed
// relative to the card.
void LoginViewController::buildLogoutPanel() {
    viewLogout = makePanel("viewLogout", view()->bounds(), false);
    viewLogout->setBackgroundColor(ui::Color{0, 0, 0, 0.5});
    auto card = makePanel("logoutCard", {kMargin, 220, kFieldWidth, 190});
    card->layer().cornerRadius = 10;
    // The radius is written directly into the layer, so the view has to be told afterwards that
    // its layer changed.
    card->layerDidChange();
    auto text = makeLabel("lblLogout", {20, 20, kFieldWidth - 40, 90},
                          "Oturumunuz kapatıldı. Tekrar giriş yapmak için cep telefonu numaranızı "
                          "giriniz.",
                          16);
    text->setTextAlignment(ui::TextAlignment::Center);
    btnLoginBack = makeButton("btnLoginBack", {20, 122, kFieldWidth - 40, kButtonHeight}, "Tamam");
    addAll(card, {text, btnLoginBack});
    viewLogout->addSubview(card);
    view()->addSubview(viewLogout);
    connect(btnLoginBack, &LoginViewController::loginBack);
}

// Builds three full-screen panels directly under the screen's view, outside the sign-in and
// registration panels, so hiding those leaves the terms unaffected.
void LoginViewController::buildTermsPanels() {
    const ui::Rect full = view()->bounds();
    viewKVKK = makePanel("viewKVKK", full);
    // Begins 20 below the top and is 20 shorter, so the lower edge still meets the panel's: on a
    // height of 667, 20 + 647 = 667.
    webKVKK = ui::WebView::make({0, 20, full.width, full.height - 20});
    webKVKK->setName("webKVKK");
    viewKVKK->addSubview(webKVKK);

    viewETK = makePanel("viewETK", full);
    switchButtonETK = ui::Switch::make({kMargin, 60, 51, 31});
    switchButtonETK->setName("switchButtonETK");
    viewETK->addSubview(switchButtonETK);

    viewETKWeb = makePanel("viewETKWeb", full);
    webviewETK = ui::WebView::make({0, 20, full.width, full.height - 20});
    webviewETK->setName("webviewETK");
    viewETKWeb->addSubview(webviewETK);
    addAll(view(), {viewKVKK, viewETK, viewETKWeb});
}

// Only the empty containers are made here, each covering the whole screen.
void LoginViewController::buildEditorPanels() {
    const ui::Rect full = view()->bounds();
    viewNewProduce = makePanel("viewNewProduce", full);
    viewPlant = makePanel("viewPlant", full);
    viewProduct = makePanel("viewProduct", full);
    addAll(view(), {viewNewProduce, viewPlant, viewProduct});
}

}  // namespace vlm::shell
