# Warnings are set on each of our own targets, not for the whole tree, so
# they reach our code only and never the headers or flags of other projects.
# MWT_WERROR (on in the presets CI uses) turns them into errors.
set(MWT_WARNINGS -Wall -Wextra -Wshadow)

# Gives every compiled target defined in <dir> and below our warnings.
function(mwt_set_warnings dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${MWT_WARNINGS})
    if(MWT_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mwt_set_warnings("${subdir}")
  endforeach()
endfunction()
