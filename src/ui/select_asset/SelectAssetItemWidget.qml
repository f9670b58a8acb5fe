import QtQuick
import QtQuick.Controls.Material
import Brevalo

// One asset of the picker: its name on one line and, when it has one, its path as a faded caption.
ItemDelegate {
    id: widget

    // Set by the list: the row's roles (name, path), the asset's place in the list and whether it is the
    // keyboard's row.
    property var row
    property int itemIndex: -1
    property bool current: false

    readonly property string name: widget.row ? widget.row.name : ""
    readonly property string path: widget.row ? widget.row.path : ""

    signal activated

    objectName: "assetRow"
    implicitHeight: 50
    leftPadding: 20
    rightPadding: 20
    topPadding: 0
    bottomPadding: 0
    focusPolicy: Qt.NoFocus
    Accessible.name: widget.name
    highlighted: widget.current
    onClicked: widget.activated()

    // The row's fill: pressed, keyboard row, hovered, or the page's own colour.
    readonly property color fill: widget.down ? Theme.dividerColor
        : widget.highlighted ? Qt.tint(widget.Material.background, Qt.rgba(Theme.accentColor.r, Theme.accentColor.g,
                                                                       Theme.accentColor.b, 0.12))
        : widget.hovered ? Qt.tint(widget.Material.background, Qt.rgba(Theme.focusColor.r, Theme.focusColor.g,
                                                                   Theme.focusColor.b, 0.08))
        : widget.Material.background

    background: Rectangle {
        color: widget.fill
    }

    contentItem: Column {
        spacing: 2

        Label {
            width: parent.width
            topPadding: widget.path.length > 0 ? 5 : 14
            text: widget.name
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.subtitle1.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.subtitle1.size
        }

        Label {
            width: parent.width
            visible: widget.path.length > 0
            clip: true
            text: widget.path
            wrapMode: Text.NoWrap
            color: Theme.caption.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.caption.size

            // The path fades out at the end instead of being cut with an ellipsis.
            Rectangle {
                anchors.right: parent.right
                width: Math.min(48, parent.width)
                height: parent.height
                visible: parent.implicitWidth > parent.width
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(widget.fill.r, widget.fill.g, widget.fill.b, 0) }
                    GradientStop { position: 1; color: widget.fill }
                }
            }
        }
    }
}
