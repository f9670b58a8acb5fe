import QtQuick
import QtQuick.Controls.Material
import Brevalo

// The root of the view tree: the page stack inside the window, drawn in the program's theme. It starts
// on the loading page; each authentication kind then replaces the whole stack by its page, so that
// there is no way back.
//
// How the views are built, for every screen:
// - A screen's state holder (src/ui/<screen>/*_bloc) is the one C++ object its page declares and binds
//   to: its streams hold the screen's semantics, tested on virtual time without a window, and its
//   properties (with NOTIFY), invokable actions and signals for one-shot messages (the error bar's
//   text) are derived from those streams in one place. The engine's view services start it with its
//   use cases; it dies with the page. A part with business of its own (the home screen's drawer) is a
//   small object that the state holder makes and hands to that part's QML.
// - StreamProperty and StreamSignals carry a stream's latest value into a property and a stream of
//   events into a signal.
// - QML holds layout and bindings only: no decision on business state, no timer, no text built
//   beyond the catalogue's, no colour literal. Fixed texts come from the Texts singleton, a text chosen
//   by state from the state holder; colours and text styles from Theme; both follow the stored app
//   options live. Pages are opened by AppRouter's routes.
// - Every control a person can use has an Accessible.name and a place in the Tab order; focused
//   buttons take Space, Enter and Return.
// - Indicators run only while they can be seen.
// - A page pushed for a result (the asset picker) hands it to its opener's state holder as a value
//   (AssetChoice) and pops itself; leaving by back or Escape hands nothing.
// - Paged lists are the Brevalo.Paging module: a state holder owns the controller and gives the list
//   its model; the page lends the row and the program's indicators.
Item {
    id: root

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primaryColor
    Material.accent: Theme.accentColor
    Material.background: Theme.backgroundColor
    Material.foreground: Theme.body1.color

    AppBloc {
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
