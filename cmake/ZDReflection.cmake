# Reflection: ZDHeaderTool reads a module's headers (UCLASS/USTRUCT/UENUM/UPROPERTY markers)
# and writes, into <build dir>/ZDGenerated/<Module>/ (a PUBLIC include directory of the target):
#   <Stem>.generated.h   included last by <Stem>.h; defines its GENERATED_BODY macros
#   <Stem>.gen.cpp       class/struct/enum objects and property tables (compiled into the target)
#   <Module>.init.gen.cpp  the module's registration function ZDRegisterModule_<Module>
#   <Module>.reflect     the types the module reflects, read by the tool for dependent modules
# One tool run covers the whole module; it rewrites only files whose contents change.
#
# Linking: modules are static libraries, so objects nothing refers to would be dropped, and a
# class named only by a config path would vanish. The target therefore asks every program that
# links it for ZDRegisterModule_<Module> (an INTERFACE link option --undefined=...): that pulls
# the module's init object, which refers to every registration of the module, and its static
# initialiser hands them to CoreUObject before main.

# Manifests of every reflected module a target links, directly or through other modules.
function(_zd_linked_reflect_manifests target out_var)
  set(manifests)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(interface_libs ${target} INTERFACE_LINK_LIBRARIES)
  if(NOT libs)
    set(libs)
  endif()
  if(interface_libs)
    list(APPEND libs ${interface_libs})
  endif()
  if(libs)
    foreach(lib ${libs})
      if(TARGET ${lib})
        get_target_property(lib_manifests ${lib} ZD_REFLECT_MANIFESTS)
        if(lib_manifests)
          list(APPEND manifests ${lib_manifests})
        endif()
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES manifests)
  set(${out_var} "${manifests}" PARENT_SCOPE)
endfunction()

# Lets targets that link <target> see the reflected types of <target>'s own dependencies.
function(zd_reflect_forward target)
  _zd_linked_reflect_manifests(${target} manifests)
  set_property(TARGET ${target} PROPERTY ZD_REFLECT_MANIFESTS "${manifests}")
endfunction()

# zd_reflect(<target> MODULE <Name> HEADERS <headers...>)
# Call after the target's target_link_libraries, so the tool knows the dependencies' types.
function(zd_reflect target)
  cmake_parse_arguments(ARG "" "MODULE" "HEADERS" ${ARGN})
  if(NOT ARG_MODULE)
    message(FATAL_ERROR "zd_reflect(${target}): MODULE is required")
  endif()
  if(NOT TARGET ZDHeaderTool)
    message(FATAL_ERROR "zd_reflect(${target}): the ZDHeaderTool target does not exist")
  endif()
  set(gen_dir "${CMAKE_CURRENT_BINARY_DIR}/ZDGenerated/${ARG_MODULE}")
  set(headers)
  set(outputs)
  set(sources)
  foreach(header ${ARG_HEADERS})
    get_filename_component(abs "${header}" ABSOLUTE)
    get_filename_component(stem "${abs}" NAME_WLE)
    list(APPEND headers "${abs}")
    list(APPEND outputs "${gen_dir}/${stem}.generated.h" "${gen_dir}/${stem}.gen.cpp")
    list(APPEND sources "${gen_dir}/${stem}.gen.cpp")
  endforeach()
  set(init "${gen_dir}/${ARG_MODULE}.init.gen.cpp")
  set(manifest "${gen_dir}/${ARG_MODULE}.reflect")

  _zd_linked_reflect_manifests(${target} imports)
  set(import_args)
  foreach(import ${imports})
    list(APPEND import_args --import "${import}")
  endforeach()

  add_custom_command(
    OUTPUT ${outputs} "${init}" "${manifest}"
    COMMAND ZDHeaderTool --module ${ARG_MODULE} --output "${gen_dir}" ${import_args} ${headers}
    DEPENDS ZDHeaderTool ${headers} ${imports}
    COMMENT "Reflecting ${ARG_MODULE}"
    VERBATIM)
  target_sources(${target} PRIVATE ${sources} "${init}")
  target_include_directories(${target} PUBLIC "${gen_dir}")
  list(APPEND imports "${manifest}")
  set_property(TARGET ${target} PROPERTY ZD_REFLECT_MANIFESTS "${imports}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_link_options(${target} INTERFACE "LINKER:--undefined=ZDRegisterModule_${ARG_MODULE}")
  endif()
endfunction()
