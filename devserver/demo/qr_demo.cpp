/*
 * Plays a QR sale between a dealer and a farmer. On the dealer's side, create-transaction checks
 * the farmer's code and empties the basket, products are then added, listed, looked up and removed
 * by serial number, and confirming or deleting the transaction empties the basket again. There is
 * one basket and one fixed transaction id for all callers. The farmer's side keeps no state: it
 * looks up a product's points and hands out fixed codes. Both sides read the same product table,
 * whose codes are what the basket stores and whose slugs name the pictures.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/demo.h"
#include "devserver/demo/qr_demo_codes.h"
#include "devserver/server.h"

// Demo QR sales: a farmer's QR code that opens a transaction, products whose codes go into
// its basket (one code is refused), removal, confirm and end; the points of a product for the
// farmer's scan, the farmer's own code and the loyalty club's token and page. The pictures of
// these codes are in devserver/demo/data/codes.
namespace vlm::devserver {
namespace {

constexpr const char* kStatic = "/static/demo/qr/";
constexpr const char* kTransactionId = "TRX-20260301-0042";

struct DemoProduct {
    // The key for findProduct, and what the basket stores.
    std::string code;
    std::string id;
    std::string name;
    std::string slug;
    std::string colour;
    // Sent as it stands. The third product holds the text "null", which goes out as a string and
    // not as a JSON null.
    std::string campaignPoint;
    std::string purchasePoint;
};

// The list is built on the first call and never changes afterwards, so pointers into it stay valid
// and threads can read it without a lock.
const std::vector<DemoProduct>& products() {
    static const std::vector<DemoProduct> list = {
        {demo_codes::kProductA, "501", "Korvaxin<sup>&reg;</sup> 250 SC", "korvaxin", "#2f7dc1",
         "Kampanya: <b>150 Puan</b> kazandınız", "Alım puanı: <b>25</b> puan"},
        {demo_codes::kProductB, "502", "Tarvelon<sup>&reg;</sup> 40 WG", "tarvelon", "#78b930",
         "Kampanya: <b>80 Puan</b> kazandınız", "Alım puanı: <b>12</b> puan"},
        {demo_codes::kProductC, "503", "Silvenor<sup>&reg;</sup> 5 EC", "silvenor", "#c1782f",
         "null", "Alım puanı: 8 puan"},
    };
    return list;
}

// Matches the whole code exactly. Null means unknown, which is also the result for the empty text
// that text() returns for an unusable body.
const DemoProduct* findProduct(const std::string& code) {
    for (const auto& product : products())
        if (product.code == code)
            return &product;
    return nullptr;
}

// The reply has HTTP status 200; the refusal shows only in the body's status of 400 and the
// message type.
Reply warning(const std::string& text) {
    return Reply::json(
        200,
        {{"status", 400}, {"message", {{"type", "warning"}, {"text", text}}}, {"data", nullptr}});
}

Reply success(const Json& data, const std::string& text = "") {
    return Reply::json(
        200, {{"status", 200}, {"message", {{"type", "success"}, {"text", text}}}, {"data", data}});
}

std::string bottleSvg(const std::string& colour) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120' viewBox='0 0 120 "
           "120'><rect x='48' y='8' width='24' height='16' rx='3' fill='#444'/><rect x='30' "
           "y='22' width='60' height='90' rx='12' fill='" +
           colour +
           "'/><rect x='38' y='50' width='44' height='34' rx='4' fill='#fff' "
           "opacity='0.85'/></svg>";
}

// The open basket of the demo dealer, shared by the server's threads.
class DemoBasket {
  public:
    // Keeps the code only, and keeps repeats: a product scanned twice is listed twice.
    void add(const DemoProduct& product) {
        std::lock_guard lock(mutex_);
        codes_.push_back(product.code);
    }
    // Searching and erasing share one lock, so the position found cannot go stale in between. Only
    // the first match goes, so a product added twice needs two removals. False tells the caller
    // that the code was not there.
    bool remove(const std::string& code) {
        std::lock_guard lock(mutex_);
        auto found = std::find(codes_.begin(), codes_.end(), code);
        if (found == codes_.end())
            return false;
        codes_.erase(found);
        return true;
    }
    bool contains(const std::string& code) const {
        std::lock_guard lock(mutex_);
        return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
    }
    // Returns a copy, so callers can walk through it without holding the lock while other requests
    // change the basket.
    std::vector<std::string> codes() const {
        std::lock_guard lock(mutex_);
        return codes_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        codes_.clear();
    }

  private:
    // Mutable so that the const methods can lock it. It is not recursive, so a method that holds
    // it must not call another method of this class.
    mutable std::mutex mutex_;
    std::vector<std::string> codes_;
};

// Gives "" for a missing body, a body that is no object, a missing key or a value that is no
// string. The order of the tests matters: the key must be known to exist before [] is used on a
// const object.
std::string text(const std::optional<Json>& body, const char* key) {
    if (!body || !body->is_object() || !body->contains(key) || !(*body)[key].is_string())
        return "";
    return (*body)[key].get<std::string>();
}

// The picture address has to match the path that installQrDemo registers from the same slug.
Json productData(const DemoProduct& product, const std::string& root) {
    return {{"id", product.id},
            {"name", product.name},
            {"image", root + kStatic + product.slug + ".svg"}};
}

void installDealerDemo(Server& server, const std::shared_ptr<DemoBasket>& basket) {
    server.on("dealer/create-transaction", [basket](const Request& request) {
        if (text(request.jsonBody(), "qrCode") != demo_codes::kFarmerQr)
            return warning("Geçersiz çiftçi QR kodu");
        // Whatever an unfinished sale left behind is dropped when a new one begins.
        basket->clear();
        return success({{"TransactionId", kTransactionId}});
    });
    server.on("dealer/add-agricultural-pesticide-code", [basket, &server](const Request& request) {
        const DemoProduct* product = findProduct(text(request.jsonBody(), "serialNumber"));
        // The third product is in the table, so the farmer's scan finds it, but a sale refuses it
        // with the same warning as an unknown code.
        if (!product || product->code == demo_codes::kProductC)
            return warning("Bu ürün kampanya kapsamında değil");
        basket->add(*product);
        return success(productData(*product, server.rootAddress()));
    });
    server.on("dealer/agricultural-pesticide-list", [basket, &server](const Request&) {
        Json list = Json::array();
        // findProduct needs no null check here: codes enter the basket only from products it has
        // found, and the table does not change.
        for (const auto& code : basket->codes())
            list.push_back(productData(*findProduct(code), server.rootAddress()));
        // The key begins with a small letter here but with a capital in create-transaction's
        // reply. JSON keys are case-sensitive, so a reader has to use each as it is spelled.
        return success({{"transactionId", kTransactionId}, {"list", list}});
    });
    server.on("dealer/get-agricultural-pesticide-code", [basket, &server](const Request& request) {
        const std::string code = text(request.jsonBody(), "serialNumber");
        if (!basket->contains(code))
            return warning("Bu ürün listede bulunamadı");
        return success(productData(*findProduct(code), server.rootAddress()));
    });
    server.on("dealer/delete-agricultural-pesticide-code", [basket](const Request& request) {
        if (!basket->remove(text(request.jsonBody(), "serialNumber")))
            return warning("Bu ürün listede bulunamadı");
        return success(nullptr, "Ürün listeden çıkarıldı");
    });
    server.on("dealer/confirm-agricultural-pesticide", [basket](const Request&) {
        // A successful confirmation empties the basket, so confirming again straight away gets
        // this warning.
        if (basket->codes().empty())
            return warning("Listede ürün yok");
        basket->clear();
        return success(nullptr, "Satış başarıyla onaylandı");
    });
    // Succeeds even when the basket is already empty.
    server.on("dealer/delete-transaction", [basket](const Request&) {
        basket->clear();
        return success(nullptr, "Oturum sonlandırıldı");
    });
}

void installFarmerDemo(Server& server) {
    server.on("agricultural-pesticide-code/scan", [&server](const Request& request) {
        // Reads the code from the query, unlike the dealer's handlers, which take it from the JSON
        // body.
        const DemoProduct* product = findProduct(request.queryValue("serialNumber").value_or(""));
        if (!product)
            return warning("Bu kod bir ürüne ait değil");
        // Starts from the same data as a dealer's reply and adds the points, which the dealer does
        // not get.
        Json data = productData(*product, server.rootAddress());
        data["campaignPoint"] = product->campaignPoint;
        data["purchasePoint"] = product->purchasePoint;
        return success(data);
    });
    server.on("farmer/qr-code", success({{"qrCode", demo_codes::kFarmerQr}}));
    // The page below compares its query token with this same text, so the two literals have to
    // change together.
    server.on("webviewToken", success({{"webviewToken", "kulup-7f3a9c"}}));
    server.onPath("/Login/INdex", [](const Request& request) {
        const bool signedIn = request.queryValue("token").value_or("") == "kulup-7f3a9c";
        // The page comes with status 200 whether or not the token matches; only the paragraphs
        // inside differ.
        return Reply::html(
            200, std::string("<!doctype html><html lang='tr'><head><meta charset='utf-8'>"
                             "<title>Verimtar Kulübü</title></head><body style='font-family:"
                             "sans-serif;margin:24px;color:#333'><h1 style='color:#78b930'>"
                             "Verimtar Kulübü</h1>") +
                     (signedIn ? "<p>Hoş geldiniz! Toplam puanınız: <b>1.240</b></p>"
                                 "<p>Puanlarınızı kulüp ödüllerinde kullanabilirsiniz.</p>"
                               : "<p>Oturum açılamadı.</p>") +
                     "</body></html>");
    });
}

}  // namespace

void installQrDemo(Server& server) {
    installDealerDemo(server, std::make_shared<DemoBasket>());
    installFarmerDemo(server);
    for (const auto& product : products())
        server.onPath(std::string(kStatic) + product.slug + ".svg",
                      Reply::bytes(bottleSvg(product.colour), "image/svg+xml"));
}

}  // namespace vlm::devserver
