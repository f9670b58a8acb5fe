import QtQuick
import Brevalo
import QtQuick.Controls.Material
import QtQuick.Templates as T

// The full-window loader: the theme's primary colour at 85 % over the whole window, with a large
// progress indicator in its middle. Modal: while it is shown the page below takes no input.
// Show and hide it through Helper.showLoader / Helper.hideLoader.
Popup {
    id: overlay

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    enter: null
    exit: null
    dim: false
    background: Rectangle {
        color: Qt.rgba(Theme.primaryColor.r, Theme.primaryColor.g, Theme.primaryColor.b, 0.85)
    }

    contentItem: Item {
        Accessible.role: Accessible.ProgressBar
        Accessible.name: Texts.busy

        CircularLoadingWidget {
            anchors.centerIn: parent
            width: 200
            height: 200
        }
    }
}
