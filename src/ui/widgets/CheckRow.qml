import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brevalo

// A check box whose box stands on its row's left edge, with a plain state layer for hover, focus and
// press: the style's ripple, inside a drawer on the software scene graph, is drawn at the window's corner.
CheckBox {
    id: box

    leftPadding: 0
    font.family: Theme.fontFamily

    indicator: CheckIndicator {
        x: box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        control: box

        Rectangle {
            anchors.centerIn: parent
            z: -1
            width: 32
            height: 32
            radius: 16
            color: Theme.stateLayerColor
            opacity: box.down ? 0.16 : box.visualFocus ? 0.12 : box.hovered ? 0.06 : 0
        }
    }
}
