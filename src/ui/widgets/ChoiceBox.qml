import QtQuick
import QtQuick.Controls.Material
import Brevalo

// A list to choose from, flat, in the program's font. The style draws the box's and the list's backgrounds
// as shadowed layers and its hover as a ripple: on the software scene graph, inside a drawer, the layers
// are not drawn (the list's lines would stand over whatever is under them) and the ripple is drawn at the
// window's corner. Plain rectangles and state layers instead.
ComboBox {
    id: box

    font.family: Theme.fontFamily
    Material.elevation: 0

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: box.Material.buttonHeight
        radius: 4
        color: Theme.stateLayerColor
        opacity: box.pressed ? 0.16 : box.visualFocus ? 0.12 : box.hovered ? 0.06 : 0
    }

    delegate: ItemDelegate {
        id: line

        required property int index
        required property var modelData
        // The box, through its list (a line is a component of its own).
        readonly property var list: ListView.view
        readonly property var chooser: list.chooser

        width: ListView.view.width
        // Each line's text where the box shows the chosen one.
        leftPadding: 12
        text: modelData
        highlighted: ListView.isCurrentItem
        hoverEnabled: line.chooser.hoverEnabled
        contentItem: Text {
            text: line.text
            font: line.chooser.font
            color: line.chooser.currentIndex === line.index ? Theme.accentColor : Theme.body1.color
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: line.Material.delegateHeight
            color: Theme.stateLayerColor
            opacity: line.down ? 0.16 : line.highlighted ? 0.12 : line.hovered ? 0.06 : 0
        }
    }

    popup.contentItem: ListView {
        readonly property ComboBox chooser: box

        clip: true
        implicitHeight: contentHeight
        // The style's own list takes the same model; its type is not declared to the linter.
        model: box.delegateModel // qmllint disable
        currentIndex: box.highlightedIndex
        highlightMoveDuration: 0
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    popup.background: Rectangle {
        color: Theme.primaryColor
        border.color: Theme.dividerColor
        radius: 4
    }
}
