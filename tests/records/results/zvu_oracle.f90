! An independent reader and writer of unformatted sequential results files
! with plain READ and WRITE statements.
!   oracle_zvu_oracle read FILE   prints every record of FILE in the line
!                                 form of the formatted file
!   oracle_zvu_oracle write FILE  writes a file of known records and prints
!                                 them in the same line form
!   oracle_zvu_oracle lines       prints a table of values in the three
!                                 line forms of the formatted file
! Layout: a first line is CHARACTER*8 and four REALs; after "IRECSIZE" the
! words of a record with a length word follow in bare REAL records of at
! most R words; a group whose name begins with "G" carries continuation
! records of 8 blank characters and four REALs; "TEXT" is followed by
! v(3) records of CHARACTER*72.
program zvu_oracle
  implicit none
  character(len=16) :: mode
  character(len=512) :: path
  call get_command_argument(1, mode)
  call get_command_argument(2, path)
  if (mode == 'read') then
    call read_file(trim(path))
  else if (mode == 'lines') then
    call lines()
  else
    call write_file(trim(path))
  end if
contains
  subroutine lines()
    real :: v(5)
    v = (/ 0.0, -0.5, 1.0e-30, 123456.789, -9.9999999e37 /)
    write (*, '(A8,4(1PE16.8))') 'GCOORD  ', v(1:4)
    write (*, '(A8,4(1PE16.8))') '        ', v(5)
    write (*, '(A8,4(1PE24.16))') 'GCOORD  ', v(1:4)
    write (*, '(A8,4(1PE24.16))') '        ', v(5)
    write (*, '(A8,4(8X,F8.2))') 'IEND    ', v(1:4)
  end subroutine lines

  subroutine read_file(name)
    character(len=*), intent(in) :: name
    character(len=8) :: key, next
    character(len=72) :: line
    real :: v(4), words(4096)
    integer :: ios, r, left, n, k, nw
    r = 0
    open (10, file=name, form='unformatted', access='sequential', status='old')
    do
      read (10, iostat=ios) key, v
      if (ios /= 0) exit
      if (key == 'IRECSIZE') then
        r = nint(v(2))
        cycle
      end if
      if (key == 'IEND') then
        write (*, '(A8,4(8X,F8.2))') key, v
        exit
      end if
      if (key == 'TEXT' .or. key == 'DATE') then
        write (*, '(A8,4(1PE16.8))') key, v
        do k = 1, nint(v(3))
          read (10) line
          write (*, '(A)') line
        end do
      else if (key(1:1) == 'G') then
        write (*, '(A8,4(1PE16.8))') key, v
        do
          read (10, iostat=ios) next, v
          if (ios /= 0) exit
          if (next /= ' ') then
            backspace (10)
            exit
          end if
          write (*, '(A8,4(1PE16.8))') next, v
        end do
      else
        write (*, '(A8,4(1PE16.8))') key, v
        left = nint(v(1)) - 4
        nw = 0
        do while (left > 0)
          n = min(r, left)
          read (10) words(nw + 1:nw + n)
          nw = nw + n
          left = left - n
        end do
        do k = 1, nw, 4
          write (*, '(A8,4(1PE16.8))') ' ', words(k:min(k + 3, nw))
        end do
      end if
    end do
    close (10)
  end subroutine read_file

  subroutine write_file(name)
    character(len=*), intent(in) :: name
    real :: w(7)
    integer :: k
    open (11, file=name, form='unformatted', access='sequential', status='replace')
    write (11) 'IRECSIZE', 2.0, 3.0, 0.0, 0.0
    write (11) 'WDRESREF', 11.0, 4.0, -0.5, 1.0e-30
    w = (/ 123456.789, -9.9999999e37, 0.0, 7.25, 1.0, 2.0, 3.0 /)
    write (11) w(1:3)
    write (11) w(4:6)
    write (11) w(7:7)
    write (11) 'TEXT    ', 0.0, 0.0, 2.0, 72.0
    write (11) 'FIRST LINE OF THE ORACLE' // repeat(' ', 48)
    write (11) repeat('y', 72)
    write (11) 'GCOORD  ', 1.0, 2.0, 3.0, 4.0
    write (11) '        ', 5.0, 6.0, 7.0, 8.0
    write (11) 'IEND    ', 1.0, 0.0, 0.0, 0.0
    close (11)
    write (*, '(A8,4(1PE16.8))') 'WDRESREF', 11.0, 4.0, -0.5, 1.0e-30
    write (*, '(A8,4(1PE16.8))') ' ', w(1:4)
    write (*, '(A8,4(1PE16.8))') ' ', (w(k), k = 5, 7)
    write (*, '(A8,4(1PE16.8))') 'TEXT    ', 0.0, 0.0, 2.0, 72.0
    write (*, '(A)') 'FIRST LINE OF THE ORACLE' // repeat(' ', 48)
    write (*, '(A)') repeat('y', 72)
    write (*, '(A8,4(1PE16.8))') 'GCOORD  ', 1.0, 2.0, 3.0, 4.0
    write (*, '(A8,4(1PE16.8))') '        ', 5.0, 6.0, 7.0, 8.0
    write (*, '(A8,4(8X,F8.2))') 'IEND    ', 1.0, 0.0, 0.0, 0.0
  end subroutine write_file
end program zvu_oracle
