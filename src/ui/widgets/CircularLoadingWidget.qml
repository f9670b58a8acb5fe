import QtQuick
import Brevalo
import QtQuick.Controls.Material

// A circular progress indicator centred in a box of the given height. It turns only while a person can
// see it: an idle tray program must not wake for a hidden spinner.
Item {
    id: widget

    implicitWidth: indicator.implicitWidth
    implicitHeight: 48

    BusyIndicator {
        id: indicator

        anchors.centerIn: parent
        width: Math.min(widget.width, widget.height)
        height: width
        running: widget.visible && widget.Window.visibility !== Window.Hidden
                 && widget.Window.visibility !== Window.Minimized
        Material.accent: Theme.accentColor
        Accessible.name: Texts.busy
    }
}
