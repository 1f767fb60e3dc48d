// The view kinds, one row each: TUNDO_KIND(kind, Name, builders...) names
// the kind in code (NodeKind::kind), as tests and dumps show it ("Name"),
// and the entries its file defines (`kindKind`, a KindEntries in
// detail/Kind.h); what follows declares its builders for screens (View.h
// declares them at its end, so they may take any type View.h knows). The
// families' builders (stacks, lists, texts, images, buttons and links,
// pickers, navigation) are declared in View.h and Controls.h with their
// templates. A new kind is a file of its own under Kinds/ and a row here.
// No include guard: each user defines TUNDO_KIND and includes this list
// where it wants the rows.

TUNDO_KIND(empty, Empty)
TUNDO_KIND(text, Text)
TUNDO_KIND(image, Image)
TUNDO_KIND(shape, Shape)
TUNDO_KIND(color, Color)
TUNDO_KIND(spacer, Spacer)
TUNDO_KIND(divider, Divider)
TUNDO_KIND(vstack, VStack)
TUNDO_KIND(hstack, HStack)
TUNDO_KIND(zstack, ZStack)
TUNDO_KIND(lazyVStack, LazyVStack)
TUNDO_KIND(lazyHStack, LazyHStack)
TUNDO_KIND(lazyVGrid, LazyVGrid)
TUNDO_KIND(scrollView, ScrollView)
TUNDO_KIND(scrollViewReader, ScrollViewReader)
TUNDO_KIND(geometryReader, GeometryReader,
           // The content is built for the size this reader is given.
           View GeometryReader(std::function<View(const GeometryProxy&)> content))
TUNDO_KIND(customLayout, CustomLayout,
           View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children))
TUNDO_KIND(list, List)
TUNDO_KIND(form, Form)
TUNDO_KIND(section, Section)
TUNDO_KIND(group, Group)
TUNDO_KIND(forEach, ForEach)
TUNDO_KIND(component, Component)
TUNDO_KIND(button, Button)
TUNDO_KIND(navigationLink, NavigationLink)
TUNDO_KIND(link, Link)
TUNDO_KIND(shareLink, ShareLink)
TUNDO_KIND(textField, TextField,
           View TextField(const LocalizedString& placeholder, Binding<std::string> text);
           // With Axis::vertical the field grows with its text (see lineLimit(min, max)).
           View TextField(const LocalizedString& placeholder, Binding<std::string> text, Axis axis);
           View SecureField(const LocalizedString& placeholder, Binding<std::string> text);
           View TextEditor(Binding<std::string> text))
TUNDO_KIND(toggle, Toggle,
           View Toggle(const LocalizedString& label, Binding<bool> isOn);
           View Toggle(View label, Binding<bool> isOn))
TUNDO_KIND(picker, Picker)
TUNDO_KIND(datePicker, DatePicker,
           View DatePicker(const LocalizedString& label, Binding<std::chrono::system_clock::time_point> selection,
                           DatePickerOptions options = {}))
TUNDO_KIND(datePickerCalendar, DatePickerCalendar)
TUNDO_KIND(stepper, Stepper,
           View Stepper(View label, Binding<int> value, int minimum, int maximum, int step = 1);
           View Stepper(const LocalizedString& label, Binding<int> value, int minimum, int maximum, int step = 1);
           View Stepper(View label, Binding<double> value, double minimum, double maximum, double step = 1);
           View Stepper(View label, std::function<void()> onIncrement, std::function<void()> onDecrement))
TUNDO_KIND(slider, Slider,
           View Slider(Binding<double> value, double minimum = 0, double maximum = 1, std::optional<double> step = {}))
TUNDO_KIND(menu, Menu,
           View Menu(View label, std::vector<View> content);
           View Menu(const LocalizedString& title, std::vector<View> content))
TUNDO_KIND(photosPicker, PhotosPicker,
           View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount, View label);
           View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount,
                             PhotosPickerFilter matching, View label))
TUNDO_KIND(progress, ProgressView,
           View ProgressView();
           View ProgressView(const LocalizedString& label);
           View ProgressView(double value, double total = 1))
TUNDO_KIND(asyncImage, AsyncImage)
TUNDO_KIND(navigationStack, NavigationStack)
