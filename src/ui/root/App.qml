import QtQuick
import QtQuick.Controls.Material
import Brevalo

// The root of the view tree: the page stack inside the window, drawn in the program's theme. It starts
// on the loading page; each authentication kind then replaces the whole stack by its page, so that
// there is no way back.
//
// How the views are built, for every screen:
// - A screen's state holder is C++ on the stream layer (src/ui/<screen>/*_bloc), tested on virtual
//   time without a window. QML reaches it through one view model declared in the page (a ViewModel:
//   properties with NOTIFY, invokable actions, signals for one-shot messages such as the error bar's
//   text), which gets its state holder from the engine's view services and dies with the page.
// - StreamProperty and StreamSignals carry a stream's latest value into a property and a stream of
//   events into a signal; an adapter is a list of such bindings.
// - QML holds layout and bindings only: no decision on business state, no timer, no text built
//   beyond the catalogue's, no colour literal. Fixed texts come from the Texts singleton, a text chosen
//   by state from the view model; colours and text styles from Theme; both follow the stored app
//   options live. Pages are opened by AppRouter's routes.
// - Every control a person can use has an Accessible.name and a place in the Tab order; focused
//   buttons take Space, Enter and Return.
// - Indicators run only while they can be seen.
// - A page pushed for a result (the asset picker) hands it to its opener's view model as a value
//   (AssetChoice) and pops itself; leaving by back or Escape hands nothing.
// - Paged lists are the Brevalo.Paging module: a view model owns the controller and gives the list
//   its model; the page lends the row and the program's indicators.
Item {
    id: root

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primaryColor
    Material.accent: Theme.accentColor
    Material.background: Theme.backgroundColor
    Material.foreground: Theme.body1.color

    AppViewModel {
        id: app

        onPageRequested: (route) => stack.replace(null, AppRouter.pageUrl(route), {}, StackView.Immediate)
    }

    StackView {
        id: stack

        objectName: "pageStack"
        anchors.fill: parent
        font.family: Theme.fontFamily
        initialItem: AppRouter.pageUrl(AppRouter.Loading)
    }
}
