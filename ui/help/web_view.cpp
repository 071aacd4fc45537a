/*
 * Hosts the system's WebBrowser control in place inside the host window and drives it by address.
 * ensureBrowser builds it on the first navigate: it creates the OLE object, gives it a BrowserSite
 * as client site, activates it in place over the host's client area, then takes its IWebBrowser2
 * and makes it silent. Browser holds the site, the object and the browser and tears them down in
 * order, and the web view keeps one Browser or none. navigate hands each address to loadAnew,
 * which either refreshes the page shown or navigates to a new one.
 */
#include "ui/help/web_view.h"

#include <exdisp.h>
#include <ole2.h>
#include <oleauto.h>

#include "skin/handle_owners.h"
#include "ui/kit/win_text.h"

namespace ui {

namespace {

// The container side of in-place activation: the browser needs a client
// site, an in-place site and a frame; all of them answer for the host window.
class BrowserSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    explicit BrowserSite(HWND host) : host_(host) {}
    virtual ~BrowserSite() = default;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // IUnknown always answers with the client-site pointer, the same one for every query, so
        // COM identity holds.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (riid == IID_IOleInPlaceFrame || riid == IID_IOleInPlaceUIWindow) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // Every pointer handed out carries its own reference.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // The last Release deletes the site.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    // There is no container object to hand out.
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the in-place site and the frame)
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = host_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        *frame = this;
        // The frame is this same object, so the out pointer takes its own reference.
        AddRef();
        *document = nullptr;
        // The browser fills the whole host client area, and its clipping is that same area.
        GetClientRect(host_, position);
        *clip = *position;
        info->fMDIApp = FALSE;
        // The frame window is the host's top-level window.
        info->hwndFrame = GetAncestor(host_, GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, borders or status.
    STDMETHODIMP GetBorder(LPRECT) override { return E_NOTIMPL; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE means the site handles no accelerators, so the message goes its usual way.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    HWND host_;
    // Starts at one: the reference its creator receives, taken without an AddRef.
    LONG references_ = 1;
};

}  // namespace

// Released in reverse order of declaration: the browser, its object, then
// the site that the object no longer holds.
struct WebView::Browser {
    skin::ComPointer<BrowserSite> site;
    skin::ComPointer<IOleObject> object;
    skin::ComPointer<IWebBrowser2> browser;

    ~Browser() {
        // Stops any load first; the object then closes without saving and lets go of its site.
        if (browser) browser->Stop();
        if (object) {
            object->Close(OLECLOSE_NOSAVE);
            object->SetClientSite(nullptr);
        }
    }
};

WebView::WebView(HWND host) : host_(host) {}

WebView::~WebView() = default;

bool WebView::ensureBrowser() {
    if (browser_) return true;
    if (creationFailed_ || !host_) return false;
    creationFailed_ = true;  // one attempt: a missing engine stays missing
    // On any failure below, the partial Browser is destroyed on return and creationFailed_ stays
    // true, so no later navigate tries again.
    auto created = std::make_unique<Browser>();
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(created->object.out())))) {
        return false;
    }
    *created->site.out() = new BrowserSite(host_);
    if (FAILED(created->object->SetClientSite(created->site.get()))) return false;
    RECT area;
    GetClientRect(host_, &area);
    // Activation places the control over the host's current client rectangle.
    if (FAILED(created->object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, created->site.get(), 0, host_, &area))) {
        return false;
    }
    if (FAILED(created->object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(created->browser.out())))) {
        return false;
    }
    // Never a script-error or any other dialog from a page nobody sees.
    created->browser->put_Silent(VARIANT_TRUE);
    // Only a fully built browser is kept, and the flag is cleared only on this success.
    browser_ = std::move(created);
    creationFailed_ = false;
    return true;
}

void WebView::useBrowser(IWebBrowser2* browser) {
    browser_ = std::make_unique<Browser>();
    // The Browser holds a reference of its own. A null browser leaves available() true, but
    // navigate then does nothing past the observer.
    if (browser) browser->AddRef();
    *browser_->browser.out() = browser;
}

void loadAnew(IWebBrowser2& browser, const std::wstring& url) {
    BSTR shown = nullptr;
    // Equal only when the location was read and matches the whole address exactly; a failed read
    // counts as a change.
    const bool unchanged = SUCCEEDED(browser.get_LocationURL(&shown)) && shown && url == shown;
    // Frees the location string either way; SysFreeString ignores null.
    SysFreeString(shown);
    if (unchanged) {
        VARIANT level;
        VariantInit(&level);
        level.vt = VT_I4;
        // REFRESH_COMPLETELY reloads the page without using the cache.
        level.lVal = REFRESH_COMPLETELY;
        browser.Refresh2(&level);
        return;
    }
    VARIANT address;
    VariantInit(&address);
    address.vt = VT_BSTR;
    address.bstrVal = SysAllocString(url.c_str());
    VARIANT flags;
    VariantInit(&flags);
    flags.vt = VT_I4;
    flags.lVal = navNoHistory | navNoReadFromCache;
    VARIANT none;
    VariantInit(&none);
    browser.Navigate2(&address, &flags, &none, &none, &none);
    // Frees the BSTR allocated for the address; the other variants hold nothing to free.
    VariantClear(&address);
}

void WebView::navigate(std::string_view url) {
    // The observer sees every address, even when no browser can be made.
    if (observer_) observer_(url);
    // Creation may fail, or a test browser may be null; in either case nothing loads.
    if (!ensureBrowser() || !browser_->browser) return;
    loadAnew(*browser_->browser.get(), wide(url));
}

}  // namespace ui
